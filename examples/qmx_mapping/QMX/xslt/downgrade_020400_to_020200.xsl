<?xml version="1.0" encoding="ISO-8859-1"?>
<!-- 2.4 to 2.2: persons, stocks and flows are named by the attribute identifiant again. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="ISO-8859-1"/>
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy>
  </xsl:template>
  <xsl:template match="/qmx/@version"><xsl:attribute name="version">2.2</xsl:attribute></xsl:template>
  <xsl:template match="personne/@id|stock/@id|flux/@id"><xsl:attribute name="identifiant"><xsl:value-of select="."/></xsl:attribute></xsl:template>
</xsl:stylesheet>
