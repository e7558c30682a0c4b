// What a migration must answer, worked out from the rules of the version
// numbers, the stylesheet names and the chain, apart from the migration
// itself: the version numbers of the two texts, the stylesheets found in a
// folder, the chain chosen, the stylesheet paths handed to the transformer,
// the lines logged on "tessaly.qmx.transform", the answer and the text.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fuzz::xslt {

struct Line {
  std::string level;  // "DEBUG", "INFO", "ERROR"
  std::string text;
  bool prefix = false;  // a line whose text starts with `text` (the rest is an outside library's)
  bool Matches(const Line& logged) const {
    return level == logged.level && (prefix ? logged.text.compare(0, text.size(), text) == 0 : logged.text == text);
  }
};

// The number a version text stands for; `format` is the indicator shared by
// the two texts of one migration (a first part of four characters sets it
// to 1).
int VersionOfText(const std::string& text, int& format);
// The number a stylesheet name's token stands for.
int VersionOfToken(const std::string& token);
// The token of a number in a stylesheet name.
std::string TokenOf(int version, int format);

// A folder of stylesheets as the model knows it: what was created in it.
struct Folder {
  std::string path;  // as given to the migration
  bool present = true;
  std::set<std::string> files, folders;  // entry names: regular files, folders
};

// The stylesheets of each folder as the migrations have scanned them: a
// folder is scanned again while its downgrade list, or the upgrade list when
// that is asked for, is empty; a scan reads the regular files whose name
// holds ".xsl", by name, and adds each pair once.
class Catalogues {
 public:
  using Pairs = std::vector<std::pair<int, int>>;  // (source, target), in the order found
  const Pairs& Get(bool upgrade, const Folder& folder, std::vector<Line>& lines);

 private:
  struct Lists {
    Pairs upgrade, downgrade;
  };
  std::map<std::string, Lists> known_;
};

struct Prediction {
  bool answer = false;
  std::string text;                 // the migrated text, when the answer is true
  std::vector<std::string> sheets;  // the paths handed to the transformer, in order
  std::vector<Line> lines;
};

// One step's result given the text and the stylesheet's path: what the
// transformer answers; the lines it logs itself are appended to `lines`.
using Step = std::function<std::string(const std::string& xml, const std::string& sheet, std::vector<Line>& lines)>;

// `exists` tells whether a stylesheet path is there (a file or a folder).
// Without `textsKnown` the lines that log the text being migrated are
// expected with any text.
Prediction Predict(const std::string& xmlIn, const std::string& versionSrc, const std::string& versionDst,
                   const Folder& folder, Catalogues& catalogues, const std::function<bool(const std::string&)>& exists,
                   const Step& step, bool textsKnown = true);

}  // namespace fuzz::xslt
