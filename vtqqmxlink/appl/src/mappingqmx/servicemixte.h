// The study mapping link: export of the host's income-tax study to a QMX
// file, and import of a QMX file back into the study record.
#pragma once

#include <string>

#include "mappingqmx/EtudeFiscale.h"

extern "C" {

// Writes the study held in `etude` as a QMX file at `path` (replacing it).
// True when the file was written; false when it was not (the path names a
// folder, a FIFO, a file no one may write, a missing folder; the disk is
// full), the file then left as it was and the reason logged at ERROR on
// "tessaly.mappingxml".
bool LanceExportXMLFile(const char* path, structEtudeFiscale* etude);

// Reads the QMX file at `path` into `etude`; true when the file was read and
// the study, its household and its 2042 declaration were found. A path that
// cannot be read as a file (missing, a folder, a FIFO or a device, which are
// not waited on, a file the user may not read) is reported in a message box.
// Nothing of `etude` changes unless the answer is true; the letters read take
// their places in the 2042 list as PlacesLettres.h says, so that a study
// exported and read back, into the record it came from or into any record
// whose list holds its letters, comes back as it was written, tables and
// empty letters included (by number and order for a file of the format
// written before letters carried their table), and reading one file twice
// gives what reading it once gives.
bool LanceMappingXMLFile(const char* path, structEtudeFiscale* etude, bool validate);
}

namespace mappingqmx {

// The version the exported files carry.
constexpr const char* kVersionExport = "2.1.10";

// The export, answering whether the file was written.
bool ExporteEtudeFiscale(const char* path, structEtudeFiscale* etude);

// Maps a QMX text into the record; false when anything failed, the record
// then left exactly as it was.
bool LanceMappingFiscalite(const std::string& texte, structEtudeFiscale* etude, bool validate);

// Puts `version` in place of the characters between the first exact
// `qmx version="` of the text and the next double quote; a text without
// both is left as it is. The exported root carries its version first.
std::string RemplaceVersion(const std::string& texte, const std::string& version);

}  // namespace mappingqmx
