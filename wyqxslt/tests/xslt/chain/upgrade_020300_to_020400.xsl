<?xml version="1.0" encoding="ISO-8859-1"?>
<!-- 2.3 to 2.4: the element intermediaire becomes nouveau -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="ISO-8859-1"/>
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy>
  </xsl:template>
  <xsl:template match="/qmx/@version"><xsl:attribute name="version">2.4</xsl:attribute></xsl:template>
  <xsl:template match="intermediaire"><nouveau><xsl:apply-templates select="@*|node()"/></nouveau></xsl:template>
</xsl:stylesheet>
