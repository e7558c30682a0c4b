#include "report_session/settings_step.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "report_session/second_writer.h"
#include "support/fuzz_target.h"
#include "vrd/vrd.h"

namespace fuzz::session {
namespace {

using namespace std::string_literals;

// The settings file as the next process finds it.
std::string SettingsFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  return config ? std::string(config) + "/tessaly/vrd_config.ini" : std::string();
}

// The texts of the settings file's elements, unescaped, read as its format
// says: the line "[vrd_config]", then lines "name=text" where "\\", "\n",
// "\r" and "\0" stand for a backslash, a line feed, a carriage return and a
// NUL, the first "0_format=vrd_config 2" and the last "zz_fin=vrd_config",
// which close the file and are no elements'. Aborts on a file that format
// cannot read (a NUL or a carriage return as it stands, an escape it does
// not know, a line without a name, no first or last line of the format).
std::vector<std::string> SettingsTexts(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail("a setting saved and confirmed, and the settings file is not there");
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto bad = [&](const char* why) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), why);
    Fail("the settings file cannot be read back as written");
  };
  if (bytes.find('\0') != std::string::npos) bad("a NUL byte as it stands");
  if (bytes.find('\r') != std::string::npos) bad("a carriage return as it stands");
  std::vector<std::string> lines;
  for (size_t pos = 0; pos < bytes.size();) {
    const size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) bad("a last line cut short");
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 1;
  }
  if (lines.empty()) bad("an empty file");
  if (lines[0] != "[vrd_config]") bad("no [vrd_config] line first");
  if (lines.size() < 3 || lines[1] != "0_format=vrd_config 2") bad("no 0_format=vrd_config 2 line second");
  if (lines.back() != "zz_fin=vrd_config") bad("no zz_fin=vrd_config line last");
  std::vector<std::string> texts;
  for (size_t n = 2; n + 1 < lines.size(); ++n) {
    const std::string& line = lines[n];
    const size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0) bad("a line without a name");
    std::string text;
    for (size_t i = equals + 1; i < line.size(); ++i) {
      if (line[i] != '\\') {
        text += line[i];
        continue;
      }
      if (++i == line.size()) bad("an escape cut short");
      switch (line[i]) {
        case '\\': text += '\\'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case '0': text += '\0'; break;
        default: bad("an escape the format does not know");
      }
    }
    texts.push_back(text);
  }
  return texts;
}

std::string Shown(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\0') out += "\\0";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

}  // namespace

std::vector<std::string> SavedTexts() { return SettingsTexts(SettingsFile()); }

void SetText(Input& in) {
  static constexpr vrd::Vrd::elt_str kElements[] = {vrd::Vrd::data_texte_a, vrd::Vrd::data_texte_b,
                                                    vrd::Vrd::data_texte_c};
  static const std::string kValues[] = {"Cabinet Dupont"s, "avant\0apres"s, "ligne\nsuivante"s,
                                        "retour\rchariot"s, "C:\\dossier\\"s, ""s};
  const vrd::Vrd::elt_str element = kElements[in.Number(3)];
  const std::string& value = kValues[in.Number(6)];
  in.Trace("the host sets the text " + std::to_string(element) + " to \"" + Shown(value) + "\"");
  const std::string before = vrd::Vrd::get_data(element);
  const bool answered = vrd::Vrd::set_data(element, value);
  const std::string now = vrd::Vrd::get_data(element);
  if (!answered) {
    in.Trace("refused");
    if (now != before) Fail("a setting refused changed the setting");
    return;
  }
  if (now != value) {
    std::fprintf(stderr, "set \"%s\", read \"%s\"\n", Shown(value).c_str(), Shown(now).c_str());
    Fail("a setting answered true reads back otherwise");
  }
  TextSaved(element, value);
  const std::vector<std::string> texts = SettingsTexts(SettingsFile());
  if (value.empty()) return;  // an empty text may be written as no line
  for (const std::string& text : texts)
    if (text == value) return;
  std::fprintf(stderr, "\"%s\" is not in %s\n", Shown(value).c_str(), SettingsFile().c_str());
  Fail("a setting answered true is not in the settings file the next process reads");
}

}  // namespace fuzz::session
