<?xml version="1.0" encoding="ISO-8859-1"?>
<!-- Reads a file outside its folder: refused. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><lu><xsl:copy-of select="document('/etc/passwd')"/></lu></xsl:template>
</xsl:stylesheet>
