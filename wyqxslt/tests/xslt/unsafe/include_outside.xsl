<?xml version="1.0" encoding="ISO-8859-1"?>
<!-- Includes a stylesheet from another folder: refused. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="../chain/upgrade_020200_to_020300.xsl"/>
</xsl:stylesheet>
