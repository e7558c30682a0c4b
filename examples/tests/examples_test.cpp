// The example programs tell the truth about failure: a request or a folder
// they cannot use, or a response reporting ERR, ends with a non-zero status
// and one line on stderr; the response on a redirected stdout is in the
// encoding its declaration names; log lines go to stderr only.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "suite/files.h"

namespace {

using suite::test::ProgramRun;
using suite::test::RunProgram;
using suite::test::TempFile;
using suite::test::WriteWholeFile;

size_t Lines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

ProgramRun Mapping(std::vector<std::string> args) {
  args.insert(args.begin(), EXAMPLE_QMX_MAPPING);
  return RunProgram(args);
}

TEST(QmxMappingExample, ShippedRequestGivesItsResponseInTheDeclaredEncoding) {
  const ProgramRun run = Mapping({});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx version=\"2.4\">", 0), 0u)
      << run.out.substr(0, 200);
  // "Étude" as one ISO-8859-1 byte, never converted for a terminal.
  EXPECT_NE(run.out.find("<texte>\xC9tude E1 : "), std::string::npos) << run.out;
}

TEST(QmxMappingExample, UnusableRequestsFailWithOneLineSayingWhy) {
  const std::string folder = TempFile("examples", "folder");
  ASSERT_TRUE(::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST);
  struct Case {
    const char* name;
    std::string content;  // written to a file unless the case names a path itself
    const char* path;
    const char* reason;
    bool responds;  // a response with the status ERR is written on stdout
  };
  const std::string qmxSansEtude = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx version=\"2.4\"/>";
  const Case cases[] = {
      {"missing", "", "/nonexistent/requete.xml", "No such file or directory", false},
      {"folder", "", folder.c_str(), "is a folder", false},
      {"empty", "", nullptr, "the file is empty", false},
      {"nul_first", std::string("\0<qmx/>", 7), nullptr, "holds a NUL byte at offset 0", false},
      {"not_xml", "bonjour\n", nullptr, "the response reports an error: Impossible de charger le flux : XML error at line 1",
       true},
      {"no_study", qmxSansEtude, nullptr, "the response reports an error: La requ", true},
  };
  for (const Case& c : cases) {
    std::string path = c.path != nullptr ? c.path : TempFile("examples", std::string(c.name) + ".xml");
    if (c.path == nullptr) WriteWholeFile(path, c.content);
    const ProgramRun run = Mapping({path});
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(Lines(run.err), 1u) << c.name << ": " << run.err;
    EXPECT_EQ(run.err.rfind("example_qmx_mapping: " + path + ": " + c.reason, 0), 0u) << c.name << ": " << run.err;
    if (c.responds) {
      EXPECT_NE(run.out.find("<statut code=\"ERR\""), std::string::npos) << c.name << ": " << run.out;
    } else {
      EXPECT_EQ(run.out, "") << c.name;
    }
    if (c.path == nullptr) ::unlink(path.c_str());
  }
  ::rmdir(folder.c_str());
}

TEST(QmxMappingExample, LogLinesGoToStderrWithTimeLevelLoggerAndMessage) {
  const std::string path = TempFile("examples", "not_xml.xml");
  WriteWholeFile(path, "bonjour\n");
  const ProgramRun run = Mapping({"--journal", "warn", path});
  ::unlink(path.c_str());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.rfind("<?xml ", 0), 0u) << run.out;
  EXPECT_EQ(run.out.find("ERROR"), std::string::npos) << run.out;
  const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3} ERROR tessaly\.qmx\.mapping - Impossible de charger le flux\.)");
  EXPECT_TRUE(std::regex_search(run.err, line)) << run.err;
  EXPECT_EQ(run.err.find("null"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("[0x"), std::string::npos) << run.err;
}

TEST(QmxMappingExample, WrongCommandLinesAreRefusedAndHelpTellsTheDefaults) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--inconnu"}, {"--sortie"}, {"--sortie", ""},
                                               {"--journal", "fort"}, {"a.xml", "b.xml"}, {""}}) {
    const ProgramRun run = Mapping(args);
    EXPECT_EQ(run.status, 2) << args[0] << " " << args.size();
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
  }
  const ProgramRun help = Mapping({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* argument : {"REQUETE", "--depuis-2.2", "--sortie FICHIER", "--journal NIVEAU"}) {
    EXPECT_NE(help.out.find(std::string("  ") + argument), std::string::npos) << argument;
  }
  EXPECT_NE(help.out.find("(default: off)"), std::string::npos) << help.out;
}

// The sanitizer's options for a run whose preloaded library comes first in
// its libraries, before the sanitizer's.
std::string PreloadFirst() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") +
         "verify_asan_link_order=0";
}

// A run whose descriptors run out at each of its opens in turn, from the read
// of the request on (a preloaded library makes every open past the ones left
// fail with EMFILE): the example never ends on an exception. It writes the
// response (status 0), or ends with status 1 and one line saying why; with
// the descriptors gone as the stylesheets are listed, that a migration
// failed.
TEST(QmxMappingExample, DescriptorsRunningOutAtEachStepEndWithOneLineSayingWhy) {
  const std::string request = std::string(EXAMPLE_QMX_MAPPING_DIR) + "/requete_2_2.xml";
  bool done = false;
  bool migrationTold = false;
  for (int left = 0; left < 64 && !done; ++left) {
    SCOPED_TRACE(std::to_string(left) + " opens left");
    const ProgramRun run =
        RunProgram({"env", std::string("LD_PRELOAD=") + EXAMPLES_DESCRIPTORS_OUT, PreloadFirst(),
                    "EXAMPLES_DESCRIPTORS_FROM=" + request, "EXAMPLES_DESCRIPTORS_LEFT=" + std::to_string(left),
                    EXAMPLE_QMX_MAPPING, "--depuis-2.2"});
    ASSERT_TRUE(run.status == 0 || run.status == 1) << run.status << ": " << run.err;
    done = run.status == 0;
    if (done) {
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx version=\"2.2\">", 0), 0u)
          << run.out.substr(0, 200);
      continue;
    }
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("example_qmx_mapping: " + request + ": ", 0), 0u) << run.err;
    migrationTold = migrationTold || run.err.find("chec lors de la transformation d") != std::string::npos;
  }
  EXPECT_TRUE(done);
  EXPECT_TRUE(migrationTold);
}

// Run from a working folder removed under it (a batch job whose folder was
// cleaned): what is named from the root runs as anywhere; a request or an
// output named relative to the working folder names nothing, which one line
// says.
TEST(QmxMappingExample, ARemovedWorkingFolderLeavesOnlyPathsFromTheRoot) {
  const std::string output = TempFile("examples", "reponse.xml");
  const std::string request = std::string(EXAMPLE_QMX_MAPPING_DIR) + "/requete_2_2.xml";
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* refused;  // the argument named in the line, nullptr when the run goes through
  } cases[] = {
      {"shipped request", {"--depuis-2.2"}, nullptr},
      {"paths from the root", {"--depuis-2.2", "--sortie", output, request}, nullptr},
      {"relative request", {"--depuis-2.2", "requete.xml"}, "requete.xml"},
      {"relative output", {"--depuis-2.2", "--sortie", "reponse.xml"}, "reponse.xml"},
  };
  const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(back, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(output.c_str());
    const std::string gone = TempFile("examples", "gone");
    ASSERT_EQ(::mkdir(gone.c_str(), 0700), 0) << std::strerror(errno);
    ASSERT_EQ(::chdir(gone.c_str()), 0);
    ASSERT_EQ(::rmdir(gone.c_str()), 0);
    const ProgramRun run = Mapping(c.args);
    ASSERT_EQ(::fchdir(back), 0);
    if (c.refused == nullptr) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
      const std::string response = c.args.size() > 1 ? suite::test::ReadWholeFile(output) : run.out;
      EXPECT_NE(response.find("<qmx version=\"2.2\""), std::string::npos) << response.substr(0, 200);
      continue;
    }
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_EQ(run.err, std::string("example_qmx_mapping: ") + c.refused +
                           ": cannot tell the working folder it is named from: " + std::strerror(ENOENT) + "\n");
    EXPECT_EQ(run.out, "");
  }
  ::close(back);
  ::unlink(output.c_str());
}

TEST(StudyLinkExample, UnusableFoldersFailWithOneLineSayingWhy) {
  const std::string file = TempFile("examples", "a_file");
  WriteWholeFile(file, "x");
  const std::pair<std::string, std::string> cases[] = {{"/nonexistent/dossier", "no such folder"},
                                                       {file, "is not a folder"}};
  for (const auto& [folder, reason] : cases) {
    const ProgramRun run = RunProgram({EXAMPLE_STUDY_LINK, folder});
    EXPECT_EQ(run.status, 1) << folder;
    EXPECT_EQ(run.err, "example_study_link: " + folder + ": " + reason + "\n");
    EXPECT_EQ(run.out, "");
  }
  ::unlink(file.c_str());
  const ProgramRun run = RunProgram({EXAMPLE_STUDY_LINK});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("statut OK"), std::string::npos) << run.out;
}

// A file written whose reading fails part-way (a disk failing under it,
// EIO on every read once the file is open) is told with the system's reason:
// nothing of the study is printed, the status is 1.
TEST(StudyLinkExample, AFileThatCannotBeReadBackFailsWithTheSystemsReason) {
  const ProgramRun run =
      RunProgram({"env", std::string("LD_PRELOAD=") + EXAMPLES_READ_ERROR, PreloadFirst(), EXAMPLE_STUDY_LINK});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(Lines(run.err), 1u) << run.err;
  EXPECT_EQ(run.err.rfind("example_study_link: /", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("/etude.qmx: le fichier "), std::string::npos) << run.err;
  const std::string reason = " lu : " + std::string(std::strerror(EIO)) + "\n";
  EXPECT_EQ(run.err.substr(run.err.size() - std::min(run.err.size(), reason.size())), reason) << run.err;
  EXPECT_EQ(run.out, "");
}

// The example tells a file the link could not write (its export answers
// false), with the reason the link logged, the system's.
TEST(StudyLinkExample, AFileThatCannotBeWrittenFailsWithTheSystemsReason) {
  const std::string base = TempFile("examples", "study_link");
  const std::string taken = base + "_taken";  // etude.qmx is a folder there
  const std::string readOnly = base + "_read_only";
  ASSERT_EQ(::mkdir(taken.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((taken + "/etude.qmx").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(readOnly.c_str(), 0555), 0);
  const std::pair<std::string, int> cases[] = {{taken, EISDIR}, {readOnly, EACCES}};
  for (const auto& [folder, error] : cases) {
    // Permissions do not bind a process that may write anywhere (root).
    if (error == EACCES && ::access(readOnly.c_str(), W_OK) == 0) continue;
    const std::string file = folder + "/etude.qmx";
    const ProgramRun run = RunProgram({EXAMPLE_STUDY_LINK, folder});
    EXPECT_EQ(run.status, 1) << folder;
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("example_study_link: " + file + ": le fichier n'a pas ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("Le fichier " + file + " n'a pas pu "), std::string::npos) << run.err;
    const std::string reason = std::string(std::strerror(error)) + "\n";
    EXPECT_EQ(run.err.substr(run.err.size() - std::min(run.err.size(), reason.size())), reason) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_TRUE(suite::test::FolderEntries(readOnly).empty());
  ::rmdir((taken + "/etude.qmx").c_str());
  ::rmdir(taken.c_str());
  ::rmdir(readOnly.c_str());
}

}  // namespace
