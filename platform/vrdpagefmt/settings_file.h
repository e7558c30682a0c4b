// Where the saved texts of the configuration elements live between two runs:
// one file of the user's, "$XDG_CONFIG_HOME/tessaly/vrd_config.ini" (else
// "~/.config/tessaly/vrd_config.ini").
//
// The file is read the first time a saved text is needed. A missing file
// gives no saved text (every element its default); a file that cannot be
// read or is damaged gives the same, with one WARN naming the file. Such a
// file keeps its bytes: it is replaced only when the user changes a setting,
// and then first kept aside as "<file>.illisible" (or ".illisible.2", ...),
// with a WARN naming both.
//
// The file: the line "[vrd_config]", then one line per element, its name,
// "=" and its text, with "\\", "\n", "\r" and "\0" standing for a
// backslash, a line feed, a carriage return and a NUL byte.
#pragma once

#include <map>
#include <string>

namespace vrd::settings {

// The saved texts by element name.
std::map<std::string, std::string>& Saved();
// Notes that the saved texts differ from what the file gives (a text the
// file lacks reads as the element's default); `setting` false for a value
// recorded by the report component rather than set by the user.
void MarkChanged(bool setting = true);

// The saved texts and what they are to the file, as they stand: taken before
// they change, to be put back should the change not be written.
struct Kept {
  std::map<std::string, std::string> saved;
  bool changed = false;
  bool setting_changed = false;
};
Kept Keep();
void PutBack(Kept kept);

// The settings file; empty when the user has no home folder at all.
std::string FilePath();

// Writes the saved texts to the settings file, replacing it, when they
// changed since the file was read or written, and for a file that could not
// be read only when a setting of the user's changed; true when there was
// nothing to write, false, with one ERROR naming the file and the reason,
// when it cannot be written.
bool WriteIfChanged();

}  // namespace vrd::settings
