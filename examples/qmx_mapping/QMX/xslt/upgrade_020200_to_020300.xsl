<?xml version="1.0" encoding="ISO-8859-1"?>
<!-- 2.2 to 2.3: persons are named by the attribute id. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="ISO-8859-1"/>
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy>
  </xsl:template>
  <xsl:template match="/qmx/@version"><xsl:attribute name="version">2.3</xsl:attribute></xsl:template>
  <xsl:template match="personne/@identifiant"><xsl:attribute name="id"><xsl:value-of select="."/></xsl:attribute></xsl:template>
</xsl:stylesheet>
