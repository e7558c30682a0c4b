// The function objects of the RTF export, handed to the child walk
// PourChaqueEnfant: one counts the selected documents, the other appends the
// selected, visible pages to the RTF exporter through their document's
// information block and drives the progress bars;
// the file name of an output and the message of an output file that could
// not be made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "vrdengine/element_prn.h"

class TRVExportRTF;
class JaugeExport;

class CalculNbDocExport {
 public:
  explicit CalculNbDocExport(int32_t* count) : _count(count) {}
  void operator()(TElementPrn* element, bool& continuer);

 private:
  int32_t* _count;
};

class ExporterRtf {
 public:
  // `pagesDocuments`, when given, counts the pages of documents proper
  // appended (the table of contents' and the user pages apart).
  ExporterRtf(TZelParam* params, TRVExportRTF* exporter, JaugeExport* jauge, size_t* pagesDocuments = nullptr)
      : _params(params), _exporter(exporter), _jauge(jauge), _pages_documents(pagesDocuments) {}
  void operator()(TElementPrn* element, bool& continuer);

 private:
  void ExportDocument(TElementPrn* document, bool& continuer);
  void ExportPage(TElementPrn* page);

  TZelParam* _params;
  TRVExportRTF* _exporter;
  JaugeExport* _jauge;
  size_t* _pages_documents;
};

// The name an output file takes before its extension, from an outside text
// (the client's name, the host's mail name, the report's): always one file
// name inside the folder it goes to, never a path. Each folder separator
// ('/', '\') and NUL becomes '_', and "." and ".." have their dots made '_'.
std::string NomFichierSortie(const std::string& name);

// Tells the user that the output file `path` could not be made.
void MessageFichierImpossible(const std::string& path);
