// A client list of the shared folder, 3000 lines that carry the content's
// mark ("AAAA client 000042 ..."), saved through the file helper; the zip
// library packs the folder into an archive of the reader's own, read back
// with unzip.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dzip32/dzip32.h"
#include "product_files.h"
#include "suite/files.h"
#include "wyq/loader.h"
#include "wyqfile/atomic_file.h"

namespace colleagues {
// Named: the test program compiles its files together.
namespace zipped_document {

constexpr int kClients = 3000;

std::string Line(char mark, int i) {
  return std::string(4, mark) + " client " + Numbered(i, 6) + " montant " + Numbered(i * 7, 9) + " OUI";
}

bool Write(const std::string& path, char mark) {
  std::string text;
  for (int i = 0; i < kClients; ++i) text += Line(mark, i) + "\n";
  return wyq::file::TryWriteReplacing(path, text);
}

// The zip library's answer and what it said on its standard error, for a
// refusal; else each line of the document packed, and the name of any other
// entry of the archive ("+name").
Answer Read(const std::string& path, const std::string& own) {
  const std::string folder = path.substr(0, path.rfind('/'));
  const std::string document = path.substr(folder.size() + 1);
  const std::string archive = own + "/dossier.zip";
  const std::string items = folder + "/*.*";
  const std::string said = own + "/said.txt";
  const int errors = ::open(said.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600);
  if (errors < 0 || ::dup2(errors, 2) < 0) return {true, "no standard error of its own", {}};
  wyq::loader::Handle library = wyq::loader::Load("DZIP32.DLL");
  auto* zip = reinterpret_cast<int (*)(DZipCommandBlock*)>(wyq::loader::Symbol(library, dzip32::kEntryName));
  if (zip == nullptr) return {true, "no zip library", {}};
  DZipCommandBlock block{};
  block.structSize = dzip32::kCommandBlockSize;
  block.command = dzip32::kCommandAdd;
  block.zipFileName = archive.c_str();
  block.itemSpec = items.c_str();
  const int code = zip(&block);
  std::fflush(stderr);
  if (code != 0)
    return {true, "DZip32Ordinal1 answered " + std::to_string(code) + ": " + suite::test::ReadWholeFile(said), {}};
  // unzip's output goes through files of the temporary folder, which may be
  // the test program's own: the reader's own folder instead.
  ::setenv("TMPDIR", own.c_str(), 1);
  Answer answer;
  const suite::test::ProgramRun names = suite::test::RunProgram({"unzip", "-Z1", archive});
  for (size_t at = 0, end = names.out.find('\n'); end != std::string::npos;
       at = end + 1, end = names.out.find('\n', at)) {
    const std::string name = names.out.substr(at, end - at);
    if (name != document) {
      answer.items.push_back("+" + name);
      continue;
    }
    const std::string text = suite::test::RunProgram({"unzip", "-p", archive, name}).out;
    for (size_t from = 0, to = text.find('\n'); to != std::string::npos; from = to + 1, to = text.find('\n', from)) {
      answer.items.push_back(text.substr(from, to - from));
    }
  }
  return answer;
}

std::vector<std::string> Expected(char mark) {
  std::vector<std::string> lines;
  for (int i = 0; i < kClients; ++i) lines.push_back(Line(mark, i));
  return lines;
}

}  // namespace zipped_document

ProductFile ZippedDocument() {
  return {"the zip library's packing (DZip32Ordinal1)", "clients.txt", zipped_document::Write, zipped_document::Read,
          zipped_document::Expected};
}

}  // namespace colleagues
