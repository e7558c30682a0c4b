<?xml version="1.0" encoding="ISO-8859-1"?>
<!-- Reads from the network: refused before any connection. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><lu><xsl:copy-of select="document('http://127.0.0.1:9/qmx.xml')"/></lu></xsl:template>
</xsl:stylesheet>
