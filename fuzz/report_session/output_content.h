// What an output must hold, from the model of the window it was made from,
// and what it holds, read back as its reader sees it: the pages of a print
// job as the printer recorded them, the pages of a PDF file as pdftotext
// reads them, the pages of an RTF file (its paragraphs between page breaks),
// the entries of a zip archive.
#pragma once

#include <string>
#include <vector>

#include "owl/printer.h"
#include "report_session/session_model.h"
#include "report_session/tree_checks.h"

namespace fuzz::session {

// A page an output must hold: the lines of the document's own content that
// show on it (an empty list for the table of contents, whose lines follow
// the numbering), and what it is, for the report of a finding.
struct ExpectedPage {
  std::vector<std::string> lines;
  std::string what;
  // A page of a document proper: neither the table of contents' nor a page
  // the user added.
  bool document = true;
};

// The pages of documents proper among `pages`.
size_t DocumentPages(const std::vector<ExpectedPage>& pages);

// A print or a PDF of the report `root`: every page ticked (the model's tick)
// and shown in the lists, in the report's order.
std::vector<ExpectedPage> PrintedPages(const TElementPrn* root, const TreeModel& model);
// Whether the output of the report `root` is asked for a document ticked
// (the model's tick) and shown that cannot be made: its module is missing;
// or, unless `missing_only`, its module may fail to make it as far as the
// host knows (the module fails while building it or its entry point
// throws, the chart page when the host's chart fails).
bool UnmadeTicked(const TElementPrn* root, const TreeModel& model, bool missing_only);
// An RTF export of the report `root`: the pages of every ticked, shown
// document that has its information block from its module, each page
// ticked; a document printed under a condition, or the table of contents,
// is made anew for the export with its pages' ticks.
std::vector<ExpectedPage> RtfPages(const TElementPrn* root, const TreeModel& model);

// A direct RTF export of a report as the registry keeps it: every element
// ticked for the export.
std::vector<ExpectedPage> DirectRtfPages(const std::vector<RegistryDocument>& documents);

// The texts of a job's pages, of a PDF file's pages (empty when pdftotext
// cannot read it), of an RTF file's pages.
std::vector<std::vector<std::string>> JobPages(const OWL::PrintJob& job);
std::vector<std::vector<std::string>> PdfPages(const std::string& file);
std::vector<std::vector<std::string>> RtfFilePages(const std::string& file);

// Aborts unless `pages` holds the expected pages, in order: as many, each
// showing every line expected on it (a line of the page may hold more, as
// the header or footer). `output` names the output in the report.
void CheckPages(const std::vector<std::vector<std::string>>& pages, const std::vector<ExpectedPage>& expected,
                const std::string& output);

// Aborts when a page shows a text with an edition value not expanded
// ("%VRD_...%"), which the footer of a report must never show while the
// host's edition values are published.
void CheckExpanded(const std::vector<std::vector<std::string>>& pages, const std::string& output);

// The names of the entries of a zip archive, and the content of one (empty
// when the archive cannot be read).
std::vector<std::string> ZipEntries(const std::string& zip);
std::string ZipEntry(const std::string& zip, const std::string& name);

// The RTF text's pages: its paragraphs between page breaks, the header
// group left out.
std::vector<std::vector<std::string>> RtfTextPages(const std::string& rtf);

}  // namespace fuzz::session
