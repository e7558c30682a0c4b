// The version migration and the transformer it calls. The first byte chooses:
// - 'c': the rest sets up a folder of stylesheets (well and badly named
//   ones, folders among them, or no folder at all) and runs migrations
//   between version texts through it, with a transformer of the target's own
//   that records the stylesheets it is handed and fails at a chosen step;
//   files are added between migrations. The version numbers, the chain
//   chosen, the stylesheet paths, the lines logged, the answer and the text
//   are compared with what the rules of the versions, names and chain say
//   (transformer_input/chain_model.h).
// - any other byte: the whole input is a document migrated from 2.2 to 2.4
//   through the shipped stylesheets by the transformer library. The chain
//   and its lines are compared the same way; the answer with what the
//   transformer's documented rules and libxml2's reading say of the input
//   (transformer_input/input_judge.h): a valid document refused is a
//   finding, as is one migrated that must be refused; a migrated text must
//   be what the two upgrades make of it. libxml2's allocations count in the
//   memory check.
// FUZZ_TRACE=1 prints the steps.
#include <libxml/globals.h>
#include <libxml/xmlmemory.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "report_session/input.h"
#include "support/fuzz_target.h"
#include "transformer_input/chain_model.h"
#include "transformer_input/input_judge.h"
#include "transformer_input/log_capture.h"
#include "wyqxslt/XMLTransform.h"

namespace fs = std::filesystem;

namespace {

using fuzz::Fail;
using fuzz::xslt::Line;

const bool kCounted = [] {
  xmlMemSetup(fuzz::CountedFree, fuzz::CountedMalloc, fuzz::CountedRealloc, fuzz::CountedStrdup);
  return true;
}();

void CompareLines(const std::vector<Line>& expected, const std::vector<Line>& logged) {
  const size_t common = std::min(expected.size(), logged.size());
  for (size_t i = 0; i <= common; ++i) {
    if (i < common && expected[i].Matches(logged[i])) continue;
    if (i == common && expected.size() == logged.size()) return;
    std::fprintf(stderr, "fuzz: line %zu: expected %s \"%s\"%s, logged %s \"%s\"\n", i,
                 i < expected.size() ? expected[i].level.c_str() : "(none)",
                 i < expected.size() ? expected[i].text.substr(0, 200).c_str() : "",
                 i < expected.size() && expected[i].prefix ? "..." : "", i < logged.size() ? logged[i].level.c_str() : "(none)",
                 i < logged.size() ? logged[i].text.substr(0, 200).c_str() : "");
    Fail("the migration logged otherwise than the model says");
  }
}

// ---- a document from outside, through the shipped stylesheets ----

fuzz::xslt::Folder Listed(const std::string& path) {
  fuzz::xslt::Folder folder;
  folder.path = path;
  for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory()) folder.folders.insert(name);
    else if (entry.is_regular_file()) folder.files.insert(name);
  }
  return folder;
}

void FromOutside(const std::string& input) {
  static const fuzz::xslt::Folder shipped = Listed(FUZZ_XSLT_DIR);
  static fuzz::xslt::Catalogues catalogues;
  (void)fuzz::xslt::TakeLines();
  std::string output = "unchanged";
  const bool answer = XMLTransform(input, "2.2", output, "2.4", FUZZ_XSLT_DIR);
  const std::vector<Line> logged = fuzz::xslt::TakeLines();

  // Whether each step worked is the transformer's; the model takes it from
  // the step's line ("<stylesheet> => OK") and checks everything around it.
  std::vector<std::string> stepLines;
  for (const Line& line : logged)
    if (line.level == "INFO" && line.text.size() > 6 && (line.text.rfind(" => OK") == line.text.size() - 6 ||
                                                         line.text.rfind(" => KO") == line.text.size() - 6)) {
      stepLines.push_back(line.text);
    }
  size_t step = 0;
  const auto worked = [&](const std::string& sheet) {
    return step < stepLines.size() && stepLines[step] == sheet + " => OK";
  };
  const auto exists = [&](const std::string& sheet) {
    const std::string prefix = std::string(FUZZ_XSLT_DIR) + "/";
    return sheet.compare(0, prefix.size(), prefix) == 0 && shipped.files.count(sheet.substr(prefix.size())) != 0;
  };
  const fuzz::xslt::Prediction p = fuzz::xslt::Predict(
      input, "2.2", "2.4", shipped, catalogues, exists,
      [&](const std::string&, const std::string& sheet, std::vector<Line>& lines) {
        lines.push_back({"DEBUG", "XSLTransformerDotNet:Entering"});
        const bool ok = worked(sheet);
        ++step;
        if (!ok) lines.push_back({"ERROR", "XSLTransformerDotNet: ", true});
        return ok ? std::string("migrated") : std::string();
      },
      false);
  CompareLines(p.lines, logged);
  if (answer != p.answer) Fail("the migration answered otherwise than its steps say");
  if (!answer && output != "unchanged") Fail("a failed migration changed its output");
  if (answer && output.empty()) Fail("a migration answered true with no text");

  // What the transformer receives: the text up to its first NUL.
  const std::string received = input.substr(0, input.find('\0'));
  const fuzz::xslt::Judgement judgement = fuzz::xslt::Judge(received);
  if (std::getenv("FUZZ_TRACE") != nullptr) {
    std::fprintf(stderr, "judged: %s; %s\n", judgement.why.c_str(), answer ? "migrated" : "refused");
  }
  if (judgement.verdict == fuzz::xslt::Verdict::MustMigrate && !answer) {
    std::fprintf(stderr, "fuzz: %s\n", judgement.why.c_str());
    for (const Line& line : logged)
      if (line.level == "ERROR") std::fprintf(stderr, "fuzz: logged: %s\n", line.text.c_str());
    Fail("the migration refuses a valid document");
  }
  if (judgement.verdict == fuzz::xslt::Verdict::MustRefuse && answer) {
    std::fprintf(stderr, "fuzz: %s\n", judgement.why.c_str());
    Fail("the migration took a document it must refuse");
  }
  std::string why;
  if (answer && !fuzz::xslt::MigratedFrom(received, output, why)) {
    std::fprintf(stderr, "fuzz: %s\n", why.c_str());
    Fail("the migrated text is not what the stylesheets make of the input");
  }
}

// ---- a folder of stylesheets and migrations through it ----

struct Entry {
  const char* name;
  bool folder;
};
const Entry kEntries[] = {
    {"upgrade_020200_to_020300.xsl", false},   {"upgrade_020300_to_020400.xsl", false},
    {"upgrade_020200_to_020400.xsl", false},   {"upgrade_020400_to_020500.xsl", false},
    {"upgrade_020400_to_020600.xsl", false},   {"upgrade_020500_to_020600.xsl", false},
    {"upgrade_020400_to_020200.xsl", false},   {"downgrade_020400_to_020200.xsl", false},
    {"downgrade_020400_to_020300.xsl", false}, {"downgrade_020300_to_020200.xsl", false},
    {"downgrade_020600_to_020400.xsl", false}, {"downgrade_020200_to_020400.xsl", false},
    {"upgrade_20111002_to_20120000.xsl", false}, {"upgrade_20120000_to_20121000.xsl", false},
    {"downgrade_20121000_to_20111002.xsl", false}, {"upgrade_0204_to_0205.xsl", false},
    {"upgrade_0204a_to_020500.xsl", false},    {"upgrade_020400-020500.xsl", false},
    {"readme.xsl.txt", false},                 {"Upgrade_020200_to_020300.xsl", false},
    {"upgrade_020200_to_020300.xsl.bak", false}, {"upgrade_020200_to_020300.XSL", false},
    {"upgrade_020200_to_020300_extra.xsl", false}, {"upgrade_020300_to_020500.xsl", true},
    {"downgrade_020500_to_020400.xsl", true},  {"upgrade_000000_to_020400.xsl", false},
    {"downgrade_020400_to_000000.xsl", false},
};
const char* const kVersions[] = {"2.2",      "2.3",      "2.4",      "2.5",        "2.6",           "2.04",
                                 "2.4.0",    "2",        "",         "2..4",       "2.4.1.7",       "2011.1.2",
                                 "2012.1.0", "2012.1",   "2.1.10",   " 2.4",       "+2.4",          "2.4x",
                                 "-2.4",     "2012.1.1000", "99999999999.1", "2.4.99999999999", "0204.0.0"};
const char* const kTexts[] = {"<qmx version=\"2.2\"/>", "<a/>", "texte", ""};

// The transformer of the chain runs: it records each call and fails at the
// chosen step.
struct Recording {
  std::vector<std::pair<std::string, std::string>> calls;  // text, stylesheet
  size_t failAt = 0;
};
Recording* g_recording = nullptr;

std::string Answer(const std::string& xml, size_t step, size_t failAt) {
  return step == failAt ? std::string() : xml + "[" + std::to_string(step) + "]";
}

std::string Recorder(const std::string& xml, const std::string& sheet) {
  if (g_recording == nullptr) Fail("the recording transformer was called outside a migration");
  g_recording->calls.emplace_back(xml, sheet);
  return Answer(xml, g_recording->calls.size() - 1, g_recording->failAt);
}

std::string VersionText(fuzz::session::Input& in) {
  if (in.Number(4) != 0) return kVersions[in.Number(static_cast<int>(std::size(kVersions)))];
  static const char kAlphabet[] = "0123456789.. -+ax2";
  std::string text;
  const int length = in.Number(11);
  for (int i = 0; i < length; ++i) text += kAlphabet[in.Number(static_cast<int>(sizeof kAlphabet - 1))];
  return text;
}

// The process's folder of run folders, removed when the process ends.
class Base {
 public:
  Base() {
    char pattern[] = "/tmp/fuzz_transformer_XXXXXX";
    if (::mkdtemp(pattern) == nullptr) Fail("no temporary folder");
    path_ = pattern;
  }
  ~Base() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Base(const Base&) = delete;
  Base& operator=(const Base&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& BaseFolder() {
  static const Base base;
  return base.Path();
}

void Create(const fs::path& folder, const Entry& entry, fuzz::xslt::Folder& model) {
  const fs::path path = folder / entry.name;
  if (model.files.count(entry.name) != 0 || model.folders.count(entry.name) != 0) return;
  if (entry.folder) {
    fs::create_directory(path);
    model.folders.insert(entry.name);
  } else {
    std::ofstream(path) << "<xsl:stylesheet/>";
    model.files.insert(entry.name);
  }
}

void Chains(const uint8_t* data, size_t size) {
  static unsigned long runs = 0;
  fuzz::session::Input in(data, size);
  const fs::path folder = BaseFolder() / ("run" + std::to_string(runs++));
  fuzz::xslt::Folder model;
  model.path = folder.string();
  const int where = in.Number(4);
  if (where == 3) {
    model.present = false;  // a folder that is not there
  } else {
    fs::create_directory(folder);
    const int entries = in.Number(9);
    for (int i = 0; i < entries; ++i) Create(folder, kEntries[in.Number(static_cast<int>(std::size(kEntries)))], model);
    // The folder named the Windows way, its last separator a backslash.
    if (where == 2) model.path = folder.parent_path().string() + "\\" + folder.filename().string();
  }
  if (in.Tracing()) {
    std::string entries;
    for (const std::string& name : model.files) entries += " " + name;
    for (const std::string& name : model.folders) entries += " " + name + "/";
    in.Trace("folder " + model.path + (model.present ? ":" + entries : " (absent)"));
  }
  registerXSLTransformer(&Recorder);
  fuzz::xslt::Catalogues catalogues;
  const int migrations = 1 + in.Number(3);
  for (int m = 0; m < migrations; ++m) {
    if (m > 0 && model.present && in.Flag()) {
      const Entry& added = kEntries[in.Number(static_cast<int>(std::size(kEntries)))];
      Create(folder, added, model);
      in.Trace(std::string("added ") + added.name);
    }
    const std::string xml = kTexts[in.Number(static_cast<int>(std::size(kTexts)))];
    const std::string source = VersionText(in);
    const std::string target = VersionText(in);
    Recording recording;
    recording.failAt = static_cast<size_t>(in.Number(5));
    in.Trace("migration '" + source + "' to '" + target + "' in " + model.path + ", failing at step " +
             std::to_string(recording.failAt));
    (void)fuzz::xslt::TakeLines();
    g_recording = &recording;
    std::string output = "unchanged";
    const bool answer = XMLTransform(xml, source, output, target, model.path);
    g_recording = nullptr;
    const std::vector<Line> logged = fuzz::xslt::TakeLines();

    std::string slashed = model.path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    std::vector<std::string> handed;  // the texts the model hands the transformer
    const fuzz::xslt::Prediction p = fuzz::xslt::Predict(
        xml, source, target, model, catalogues,
        [&](const std::string& sheet) {
          if (!model.present || sheet.compare(0, slashed.size() + 1, slashed + "/") != 0) return false;
          const std::string name = sheet.substr(slashed.size() + 1);
          return model.files.count(name) != 0 || model.folders.count(name) != 0;
        },
        [&](const std::string& text, const std::string&, std::vector<Line>&) {
          handed.push_back(text);
          return Answer(text, handed.size() - 1, recording.failAt);
        });
    std::string last;
    for (const Line& line : p.lines)
      if (line.level != "DEBUG") last = line.text;
    in.Trace(std::string("  ") + (p.answer ? "migrated" : "refused") + " after " + std::to_string(p.sheets.size()) +
             " steps: " + last);
    CompareLines(p.lines, logged);
    if (answer != p.answer) Fail("the migration answered otherwise than the model says");
    if (output != (p.answer ? p.text : "unchanged")) Fail("the migration gave another text than the model says");
    if (recording.calls.size() != p.sheets.size()) Fail("the transformer was called another number of times");
    for (size_t i = 0; i < p.sheets.size(); ++i) {
      if (recording.calls[i].second != p.sheets[i]) Fail("the transformer was handed another stylesheet");
      if (recording.calls[i].first != handed[i]) Fail("the transformer was handed another text");
    }
  }
  registerXSLTransformer(nullptr);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  (void)kCounted;
  if (size > 0 && data[0] == 'c') {
    Chains(data + 1, size - 1);
    return;
  }
  FromOutside(std::string(reinterpret_cast<const char*>(data), size));
}
