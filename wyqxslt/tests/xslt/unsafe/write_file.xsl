<?xml version="1.0" encoding="ISO-8859-1"?>
<!-- Writes a file and a folder of its own: refused. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:exsl="http://exslt.org/common" extension-element-prefixes="exsl">
  <xsl:param name="cible" select="'/tmp/wyqdotnet_refused/ecrit.txt'"/>
  <xsl:template match="/">
    <exsl:document href="{$cible}" method="text">interdit</exsl:document>
    <fait/>
  </xsl:template>
</xsl:stylesheet>
