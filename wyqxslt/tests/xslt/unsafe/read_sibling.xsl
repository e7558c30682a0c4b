<?xml version="1.0" encoding="ISO-8859-1"?>
<!-- Reads a document of its own folder: allowed. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><lu><xsl:value-of select="document('sibling.xml')/donnee"/></lu></xsl:template>
</xsl:stylesheet>
