// The files of the products that colleagues share, each with the product's
// own writer and reader driven through their public entry points as a host
// drives them, and a record of what each content holds.
//
// Each file is written in two contents, 'A' (the old one) and 'B' (the new
// one), of one length and one structure, which differ only in their values:
// whatever mix of the two a torn write leaves reads as a file of the format,
// and a reader that read it says so in the values it answers.
#pragma once

#include <functional>
#include <string>
#include <vector>

class IDataRegistry;

namespace colleagues {

// What a reader answered: what it read, or its refusal as its channel (an
// answer code, an exception, a message box, a log line) told it.
struct Answer {
  bool refused = false;
  std::string said;                // the channel's words, for a refusal
  std::vector<std::string> items;  // what it read, in order
};

struct ProductFile {
  const char* reader;  // the product's reader, as a host calls it
  const char* name;    // the file's name in a folder
  // Writes the content `mark` at `path` through the product's writer;
  // false when the writer said it failed.
  std::function<bool(const std::string& path, char mark)> write;
  // Reads `path` through the product's reader; `own` is a folder of the
  // reader's own for what it makes.
  std::function<Answer(const std::string& path, const std::string& own)> read;
  // What a read of the content `mark` answers: the record of what the
  // writer was given.
  std::function<std::vector<std::string>(char mark)> expected;
};

// The registry's text export and import (IDataRegistry::Export / Import).
ProductFile RegistryExport();
// The study link's QMX file (LanceExportXMLFile / LanceMappingXMLFile).
ProductFile StudyFile();
// The request file of the mapping manager in file mode (MappingXML::Execute).
ProductFile RequestFile();
// A document of the shared folder packed by the zip library (DZip32Ordinal1).
ProductFile ZippedDocument();
// A report profile: the report names (vrd::Vrd::getListeRapport), and a
// report list's choice written back into it (vrd::ListeRapportRef).
ProductFile ProfileNames();
ProductFile ProfileChoice();

// The process's data registry, made at its first call as a host makes it;
// null when it cannot be made.
IDataRegistry* ProcessRegistry();

// Every ERROR line logged while `read` ran, one after the other.
std::string ErrorLinesOf(const std::function<void()>& read);

// A number of `width` digits, zeros first.
std::string Numbered(int number, int width = 4);

}  // namespace colleagues
