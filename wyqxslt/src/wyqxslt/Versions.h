// Schema version numbers: version strings ("2.4", "2011.1.2") and the version
// tokens of stylesheet file names ("020400", "20111002") turned into integers
// and back.
//
// Format 0: a.b[.c] -> a*10000 + b*100 + c, token of six digits (four read too).
// Format 1: aaaa.b.c -> a*10000 + b*1000 + c, token of eight digits.
#pragma once

#include <string>

// Parses a version string. A first part of four characters switches *format
// to 1; the indicator is shared by the parses of one migration. Parts are
// read as leading decimal digits; values too large for an int are clamped.
int VersionDeChaine(const std::string& text, int* format);

// Parses a file-name token; its length decides the format.
int VersionDeJeton(const std::string& token);

// The file-name token of a version: right-aligned in six characters filled
// with 0 in format 0 (a sign stays after the fill: 00-500), the
// plain number in format 1, the empty text for any other format.
std::string FormatVersion(int version, int format);

// Splits "upgrade_020400_to_020500.xsl" into its direction and versions; any
// other shape gives the empty direction and 0, 0.
void AnalyseNomFeuille(std::string fileName, std::string& direction, int& source, int& target);
