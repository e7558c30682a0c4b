// The settings file's text: the line "[vrd_config 2]", then one line per
// element, its name, "=" and its text, with "\\", "\n", "\r" and "\0"
// standing for a backslash, a line feed, a carriage return and a NUL byte,
// then the line "[fin vrd_config]", which closes the file: a file that
// starts with the first line and does not end with the last one (its line
// break may be missing) was cut short (a write killed part-way) and is not
// read. A file an older release
// wrote starts with the line "[vrd_config]" and has no last line: it is read
// to its end, as that release read it.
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
