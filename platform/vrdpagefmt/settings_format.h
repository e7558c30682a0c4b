// The settings file's text: the line "[vrd_config]", then one line per
// element, its name, "=" and its text, with "\\", "\n", "\r" and "\0"
// standing for a backslash, a line feed, a carriage return and a NUL byte.
//
// The file is a text that users and administrators edit with an editor:
// lines of nothing but spaces and tabs are blank and skipped, as are the
// spaces and tabs that end the first line and the end line, those that
// begin a line, and comment lines (";" or "#" first), before the first line
// as well; a setting written
// "name = text" has the spaces and tabs on both sides of its "=" left out
// (no name ends with one, so the writer writes none there); a line may end
// with a carriage return (CRLF), the last line's break may be missing, and
// a name given on two lines (one added at the end) takes the later line's
// text, as an ini file's reader takes it. A file that begins with the UTF-8
// mark (an editor saved it as UTF-8) is read without the mark, its texts
// taken from UTF-8 into Windows-1252, the encoding of the suite's texts and
// of the files it writes (a text that is not UTF-8, or holds a character
// Windows-1252 lacks, is taken as its bytes stand). A value is every byte after the
// "=" (spaces included), as the writer wrote it.
//
// The files this release writes tell a whole file from one cut short (a
// write killed part-way): their first element line is
// "0_format=vrd_config 2" and their last "zz_fin=vrd_config". Every release
// reads both as element lines, and their names sort before and after every
// element's ("VRD_..."): an older release reads such a file whole, keeps the
// two as texts and, writing its texts in the order of their names, writes
// them back first and last. A file that holds the first and has no end line
// anywhere (spaces and tabs after it aside) stops before its end: it was
// cut, and is not read; so is one that stops before the end of the first
// element line (no release writes a file without an element). Lines after
// the end line (an editor's) are settings as the others are. A file
// without the first, as an older release writes it afresh, is read to its
// end, as that release reads it. The two are no elements' texts: left out
// when read, added when written.
#pragma once

#include <map>
#include <string>

namespace vrd::settings {

// The saved texts by element name.
using Texts = std::map<std::string, std::string>;

// The texts of a file's content; false, with the reason, for a content the
// format cannot read (a file cut short among them). A NUL byte is read as it
// stands in a value (an earlier writer left it so), and refused elsewhere.
bool Parse(const std::string& content, Texts& texts, std::string& why);

// The file's content for `texts`.
std::string Compose(const Texts& texts);

}  // namespace vrd::settings
