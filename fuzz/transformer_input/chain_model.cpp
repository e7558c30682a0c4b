/*
 * Works out what a migration must log, call and answer, without running it. Predict turns both
 * version texts into numbers under one shared format indicator, gets the (source, target) pairs
 * read from file names out of Catalogues, then walks from pair to pair until it reaches the target
 * or a step fails. Lines are appended in the order the migration must log them, so moving a
 * push_back changes the prediction. Catalogues keeps its lists between calls, so one object has to
 * see a folder's migrations in the order they are run.
 */
#include "transformer_input/chain_model.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace fuzz::xslt {

namespace {

// An empty text gives one empty part, so parts[0] can be read without a check. "2..4" gives "2",
// "" and "4".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == separator) parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The C runtime's atol: blanks, a sign, the leading digits; anything else
// gives 0. A magnitude past the largest 32-bit number stays at it (the
// suite's 32-bit long saturates there).
int64_t Atol(const std::string& text) {
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  size_t i = 0;
  while (i < text.size() && Space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  // The cap is applied at each digit, so value * 10 stays well inside 64 bits however long the
  // text is: 99999999999 ends at 2147483647.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = std::min(kLargest, value * 10 + (text[i] - '0'));
  return negative ? -value : value;
}

// A version beyond an int stays at the int's end.
int Bounded(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

const char* const kNoSheet = "XMLTransform:Leaving: Aucune feuille de transformation n'a été trouvée <= KO";
const char* const kMissingStep =
    "XMLTransform:GetMapConversion: Il manque une feuille de conversion intermédiaire pour réaliser la conversion  <= KO";

std::string Slashed(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

// With format 0, "2.4" gives 2 * 10000 + 4 * 100 = 20400; with format 1, "2011.1.2" gives 20110000
// + 1000 + 2 = 20111002. The indicator is not reset here, so the text read first affects the
// second: after "2012.1.0", "2.4" has too few parts and gives 0.
int VersionOfText(const std::string& text, int& format) {
  const std::vector<std::string> parts = Split(text, '.');
  if (parts[0].size() == 4) format = 1;
  if (format == 0) {
    if (parts.size() < 2) return 0;
    return Bounded(Atol(parts[0]) * 10000 + Atol(parts[1]) * 100 + (parts.size() == 3 ? Atol(parts[2]) : 0));
  }
  if (parts.size() != 3) return 0;
  return Bounded(Atol(parts[0]) * 10000 + Atol(parts[1]) * 1000 + Atol(parts[2]));
}

// Eight characters split as four, one and three: "20111002" gives 20110000 + 1000 + 2. Shorter or
// longer tokens are read in twos, the third two counting at a length of exactly six, so "0204" and
// "020400" both give 20400.
int VersionOfToken(const std::string& token) {
  if (token.size() == 8) return Bounded(Atol(token.substr(0, 4)) * 10000 + Atol(token.substr(4, 1)) * 1000 + Atol(token.substr(5, 3)));
  if (token.size() < 4) return 0;
  return Bounded(Atol(token.substr(0, 2)) * 10000 + Atol(token.substr(2, 2)) * 100 +
                 (token.size() == 6 ? Atol(token.substr(4, 2)) : 0));
}

std::string TokenOf(int version, int format) {
  std::string digits = std::to_string(version);
  if (format == 0 && digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return digits;
}

const Catalogues::Pairs& Catalogues::Get(bool upgrade, const Folder& folder, std::vector<Line>& lines) {
  const std::string key = Slashed(folder.path);
  const auto known = known_.find(key);
  Lists& lists = known_[key];
  // Once the lists asked for are filled they are frozen: a stylesheet added later stays unknown,
  // as it must for the migration too.
  const bool complete = known != known_.end() && !lists.downgrade.empty() && (!upgrade || !lists.upgrade.empty());
  if (complete) return upgrade ? lists.upgrade : lists.downgrade;
  if (!folder.present) {
    lines.push_back({"ERROR", "XMLTransformLocal:GetMapConversion: Le sous-répertoire " + folder.path +
                                  " n'a pas été trouvé <= KO"});
    return upgrade ? lists.upgrade : lists.downgrade;
  }
  // The entries by name (std::set holds them so); folders are not read.
  for (const std::string& name : folder.files) {
    if (name.find(".xsl") == std::string::npos) continue;
    const std::vector<std::string> parts = Split(name, '_');
    if (parts.size() != 4) continue;
    const std::string& last = parts[3];
    // Four characters are cut whatever they are. "020300.xsl.bak" leaves "020300.xsl", whose first
    // four digits still give 20300.
    const std::pair<int, int> pair{VersionOfToken(parts[1]),
                                   VersionOfToken(last.size() > 4 ? last.substr(0, last.size() - 4) : std::string())};
    Pairs* into = parts[0] == "upgrade" ? &lists.upgrade : parts[0] == "downgrade" ? &lists.downgrade : nullptr;
    if (into != nullptr && std::find(into->begin(), into->end(), pair) == into->end()) into->push_back(pair);
  }
  return upgrade ? lists.upgrade : lists.downgrade;
}

Prediction Predict(const std::string& xmlIn, const std::string& versionSrc, const std::string& versionDst,
                   const Folder& folder, Catalogues& catalogues, const std::function<bool(const std::string&)>& exists,
                   const Step& step, bool textsKnown) {
  Prediction p;
  const auto text = [textsKnown](const std::string& t) {
    return textsKnown ? Line{"DEBUG", t} : Line{"DEBUG", "", true};
  };
  std::vector<Line>& lines = p.lines;
  lines.push_back({"DEBUG", "XMLTransform:Entering:"});
  int format = 0;
  const int source = VersionOfText(versionSrc, format);
  const int target = VersionOfText(versionDst, format);
  lines.push_back({"INFO", "Version source = " + versionSrc + " (" + std::to_string(source) + ")"});
  lines.push_back({"INFO", "Version destination = " + versionDst + " (" + std::to_string(target) + ")"});
  if (source == target) {
    lines.push_back({"INFO", "XMLTransform:Leaving: Les versions sont identiques, il n'y a pas de conversion à traiter <= OK"});
    p.answer = true;
    p.text = xmlIn;
    return p;
  }
  const bool upgrade = source < target;
  const std::string direction = upgrade ? "upgrade" : "downgrade";
  const Catalogues::Pairs pairs = catalogues.Get(upgrade, folder, lines);
  if (pairs.empty()) {
    lines.push_back({"ERROR", kNoSheet});
    return p;
  }
  std::string working = xmlIn;
  for (int current = source; current != target;) {
    // The furthest version one stylesheet reaches from here, stopping at the
    // target: the pairs of the current version in the order found (the
    // other way round when going down).
    std::vector<int> targets;
    for (const auto& [from, to] : pairs)
      if (from == current) targets.push_back(to);
    // Names sort upwards, so from 20400 the downgrades come as 20200, 20300. Reversed, a target of
    // 20300 is met first and ends the search; unreversed, 20200 would be taken and 20300 passed
    // over.
    if (!upgrade) std::reverse(targets.begin(), targets.end());
    int next = current;
    for (const int to : targets) {
      if (next == target) break;
      // Nothing caps a jump at the target. Each accepted step moves strictly in the chosen
      // direction, which is what ends the outer loop.
      if (upgrade ? to > next : to < next) next = to;
    }
    const std::string sheet = Slashed(folder.path) + "/" + direction + "_" + TokenOf(current, format) + "_to_" +
                              TokenOf(next, format) + ".xsl";
    if (next == current) {
      lines.push_back({"ERROR", current == source ? "XMLTransform:GetMapConversion: Pas de conversion pour cette version (" +
                                                        versionSrc + ") <= KO"
                                                  : std::string(kMissingStep)});
      return p;
    }
    // The path is rebuilt from numbers and can differ from the name scanned:
    // upgrade_0204_to_0205.xsl supplies the pair, but upgrade_020400_to_020500.xsl is looked for.
    if (!exists(sheet)) {
      lines.push_back(
          {"ERROR", "XMLTransform:XMLTransformLocal: La feuille de transformation est introuvable (" + sheet + ") <= KO"});
      return p;
    }
    lines.push_back({"DEBUG", "Appel de XSLTransform(" + sheet + " sur le flux suivant :"});
    lines.push_back(text(working));
    p.sheets.push_back(sheet);
    // An empty result means failure. The sheet is already recorded, and both closing lines are
    // still expected before the chain stops.
    working = step(working, sheet, lines);
    lines.push_back({"INFO", sheet + " => " + (working.empty() ? "KO" : "OK")});
    lines.push_back(text(working));
    if (working.empty()) return p;
    current = next;
  }
  lines.push_back({"DEBUG", "XMLTransform:Leaving: La conversion a été traitée <= OK"});
  p.answer = true;
  p.text = working;
  return p;
}

}  // namespace fuzz::xslt
