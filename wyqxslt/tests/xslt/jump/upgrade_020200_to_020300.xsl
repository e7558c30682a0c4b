<?xml version="1.0" encoding="ISO-8859-1"?>
<!-- Never to be chosen: the sheet to 2.4 goes further from 2.2. Stops any run. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><xsl:message terminate="yes">pas par ici</xsl:message></xsl:template>
</xsl:stylesheet>
