<?xml version="1.0" encoding="ISO-8859-1"?>
<!-- Not well formed: the stylesheet element is never closed. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><xsl:copy-of select="."/></xsl:template>
