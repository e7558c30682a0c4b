// Runs the example adapter on a QMX request and prints (or writes) the
// response; `example_qmx_mapping --help` tells the arguments.
//
// Exit status: 0 when a response was produced and its status is not ERR;
// 1 when the request cannot be read or the response reports an error, with
// one line on stderr saying why; 2 on a wrong command line.
#include <log4cxx/logger.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "BilanEtude.h"
#include "wyq/cp1252.h"
#include "wyq/log.h"
#include "wyq/system_text.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/read_file.h"

namespace fs = std::filesystem;

namespace {

const char kProgram[] = "example_qmx_mapping";

struct Options {
  bool depuis22 = false;
  std::string requete;
  std::string sortie;
  std::string journal = "off";
};

void PrintHelp() {
  std::cout
      << "usage: " << kProgram << " [--depuis-2.2] [--sortie FICHIER] [--journal NIVEAU] [REQUETE]\n"
      << "Runs an example calculation-service adapter (a review of the first study of the request)\n"
      << "on a QMX request and writes the QMX response.\n"
      << "  REQUETE           the request file (default: requete.xml of " << QMX_MAPPING_EXAMPLE_DIR << ",\n"
      << "                    or requete_2_2.xml there with --depuis-2.2)\n"
      << "  --depuis-2.2      the request is of schema version 2.2: migrated to 2.4 before the mapping,\n"
      << "                    the response migrated back to 2.2 (default: no migration)\n"
      << "  --sortie FICHIER  write the response into FICHIER, replacing it whole (default: standard output)\n"
      << "  --journal NIVEAU  show the libraries' log lines from NIVEAU up on standard error:\n"
      << "                    off, fatal, error, warn, info, debug or trace (default: off)\n"
      << "  -h, --help        show this help\n"
      << "The response is written in the encoding its XML declaration names (ISO-8859-1); shown on a\n"
      << "terminal, it is converted to the terminal's character set. Exit status: 0 done, 1 the request\n"
      << "cannot be read or the response's status is ERR (the reason on standard error), 2 wrong usage.\n";
}

// "" when the command line is sound, else what is wrong with it.
std::string Parse(int argc, char** argv, Options& options, bool& help) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--depuis-2.2") {
      options.depuis22 = true;
    } else if (arg == "--sortie" || arg == "--journal") {
      if (i + 1 >= argc) return arg + " needs a value";
      (arg == "--sortie" ? options.sortie : options.journal) = argv[++i];
      if (arg == "--sortie" && options.sortie.empty()) return "--sortie needs a file name, not an empty text";
    } else if (!arg.empty() && arg[0] != '-' && options.requete.empty()) {
      options.requete = arg;
    } else {
      return "unexpected argument '" + arg + "'";
    }
  }
  static const char* const kLevels[] = {"off", "fatal", "error", "warn", "info", "debug", "trace"};
  for (const char* level : kLevels) {
    if (options.journal == level) return {};
  }
  return "unknown log level '" + options.journal + "'";
}

// Reads the whole request file into `text`, under the file's lock as every
// reader of a file the suite writes (never a write in place half done); ""
// when done, else why not.
std::string ReadRequest(const std::string& path, std::string& text) {
  try {
    text = wyq::file::ReadWhole(path);
    return {};
  } catch (const wyq::file::Error& e) {
    switch (e.code()) {
      case EISDIR: return "is a folder, not a request file";
      case EWOULDBLOCK: return "is being written by another process, which holds it for too long";
      case 0: return e.what();
      default: return wyq::system::Reason(e.code());
    }
  }
}

// `path` from the root (a relative path taken from the working folder);
// "" when done, else why not: a working folder removed under the program
// leaves nothing a relative path could name.
std::string FromTheRoot(std::string& path) {
  std::error_code why;
  const fs::path absolute = fs::absolute(path, why);
  if (why) return "cannot tell the working folder it is named from: " + wyq::system::Reason(why.value());
  path = absolute.string();
  return {};
}

// The encoding named by the XML declaration at the start of `xml`; "" when
// there is none.
std::string DeclaredEncoding(const std::string& xml) {
  if (xml.rfind("<?xml", 0) != 0) return {};
  const std::string declaration = xml.substr(0, xml.find("?>"));
  const auto name = declaration.find("encoding=");
  if (name == std::string::npos || name + 10 > declaration.size()) return {};
  const char quote = declaration[name + 9];
  const auto end = declaration.find(quote, name + 10);
  return end == std::string::npos ? std::string() : declaration.substr(name + 10, end - name - 10);
}

// The response as its bytes, in the encoding its declaration names; on a
// terminal, a single-byte Latin text is shown in the terminal's character set
// (the bytes the writer leaves unescaped read the same in Windows-1252).
void WriteResponse(const std::string& xml) {
  std::string encoding = DeclaredEncoding(xml);
  for (char& c : encoding) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool latin = encoding == "ISO-8859-1" || encoding == "WINDOWS-1252";
  if (::isatty(STDOUT_FILENO) && latin) {
    std::cout << wyq::cp1252::ToTerminal(xml);
  } else {
    std::cout.write(xml.data(), static_cast<std::streamsize>(xml.size()));
  }
  std::cout.flush();
}

// The status of the first service's response, and its first message of
// severity ERR ("" when none).
struct Statut {
  std::string code;
  std::string erreur;
};

Statut StatutDe(const std::string& reponse) {
  Statut statut;
  try {
    QMX_mapping::CQMX_mappingDoc doc;
    QMX_mapping::Cqmx_type root(doc.LoadFromString(reponse));
    if (!root.Hasservices() || !root.Getservices().Hasservice()) return statut;
    QMX_mapping::Cservice_type service = root.Getservices().Getservice();
    if (!service.Hasreponse() || !service.Getreponse().Hasstatut()) return statut;
    QMX_mapping::Cstatut_reponse_type s = service.Getreponse().Getstatut();
    if (s.Hascode()) statut.code = std::string(s.Getcode());
    for (int i = 0; i < s.GetmessageCount() && statut.erreur.empty(); ++i) {
      QMX_mapping::Cmessage_type message = s.GetmessageAt(i);
      if (message.Hasseverite() && std::string(message.Getseverite()) == "ERR" && message.Hastexte()) {
        statut.erreur = std::string(message.Gettexte());
      }
    }
  } catch (const std::exception& e) {
    statut.code = "ERR";
    statut.erreur = std::string("the response cannot be read back: ") + e.what();
  }
  return statut;
}

// One line on stderr: what failed (a path, as the system names it) and why.
int Fail(const std::string& subject, const std::string& why) {
  std::cerr << kProgram << ": " << subject << ": " << why << "\n";
  return 1;
}

// A text of the suite (Windows-1252) for the terminal.
std::string Shown(const std::string& text) { return wyq::cp1252::ToTerminal(text); }

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool help = false;
  const std::string wrong = Parse(argc, argv, options, help);
  if (help && wrong.empty()) {
    PrintHelp();
    return 0;
  }
  if (!wrong.empty()) {
    std::cerr << kProgram << ": " << wrong << " (--help tells the usage)\n";
    return 2;
  }
  wyq::log::ConfigureConsole(log4cxx::Level::toLevel(options.journal, log4cxx::Level::getOff()));

  // The migration stylesheets are looked up in QMX/xslt under the working
  // directory: the example's own folder. Paths given are taken from where
  // the program was started.
  const fs::path dossier = QMX_MAPPING_EXAMPLE_DIR;
  const std::string requeteNommee = options.requete;
  if (options.requete.empty()) {
    options.requete = (dossier / (options.depuis22 ? "requete_2_2.xml" : "requete.xml")).string();
  } else if (const std::string why = FromTheRoot(options.requete); !why.empty()) {
    return Fail(requeteNommee, why);
  }
  if (!options.sortie.empty()) {
    const std::string sortieNommee = options.sortie;
    if (const std::string why = FromTheRoot(options.sortie); !why.empty()) return Fail(sortieNommee, why);
  }
  const std::string nom = requeteNommee.empty() ? options.requete : requeteNommee;

  std::string requete;
  const std::string lecture = ReadRequest(options.requete, requete);
  if (!lecture.empty()) return Fail(nom, lecture);
  // The manager takes its request as a C string: a NUL byte would cut it.
  const auto nul = requete.find('\0');
  if (nul != std::string::npos) {
    return Fail(nom, "holds a NUL byte at offset " + std::to_string(nul) +
                         ", which no XML request in a single-byte or UTF-8 encoding holds");
  }
  if (requete.empty()) return Fail(nom, "the file is empty");

  std::error_code moved;
  fs::current_path(dossier, moved);
  if (moved) return Fail(dossier.string(), moved.message());

  BilanEtude bilan(requete);
  bilan.SetActiveTransformIn(options.depuis22);
  bilan.SetActiveTransformOut(options.depuis22);  // back to the request's version
  const std::string reponse = bilan.Execute();
  if (reponse.empty()) {
    const std::string why = bilan.GetDerniereErreur();
    return Fail(nom, "no response" + (why.empty() ? std::string() : ": " + Shown(why)));
  }
  if (!options.sortie.empty()) {
    std::string why;
    if (!wyq::file::TryWriteReplacing(options.sortie, reponse, {}, &why)) {
      std::cerr << kProgram << ": " << why << "\n";
      return 1;
    }
    std::cout << Shown("Réponse écrite dans ") << options.sortie << "\n";
  } else {
    WriteResponse(reponse);
  }
  const Statut statut = StatutDe(reponse);
  if (statut.code == "ERR") {
    // The manager's own report carries the cause (line, column) when it knows it.
    const std::string why = !bilan.GetDerniereErreur().empty() ? bilan.GetDerniereErreur() : statut.erreur;
    return Fail(nom, "the response reports an error: " + (why.empty() ? std::string("ERR") : Shown(why)));
  }
  return 0;
}
