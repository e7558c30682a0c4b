/*
 * Works out the pages an output should hold and reads back the pages it does hold, so that the two
 * can be compared. The expected side walks the element tree recursively and asks the model for
 * ticks and page contents; the read side turns a print job, a PDF, an RTF text or a zip entry into
 * a list of pages, each a list of lines. Both sides keep page order, because CheckPages pairs them
 * by index. The readers return empty results instead of reporting errors, so an unreadable output
 * shows up as a wrong page count. No state is kept between calls.
 */
#include "report_session/output_content.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "report_session/document_pages.h"
#include "report_session/report_tree.h"
#include "report_session/world.h"
#include "support/fuzz_target.h"

extern char** environ;

namespace fuzz::session {
namespace {

// The last field is what DocumentPages counts: false for a table of contents or a user page. The
// text only serves messages; title "A", number 2 and identity "x" give "A, page 2 (x)".
ExpectedPage Expected(const DocumentShape& document, const PageMade& page, int32_t number) {
  return {page.lines, document.title + ", page " + std::to_string(number) + " (" + page.identity + ")",
          !document.sommaire && !document.user_page};
}

// A document its module cannot make: the module is missing; or, unless
// `missing_only`, the host's module fails while building it or its entry
// point throws for it (no page, though the module answers an information
// block: document 9 answers none and is made without a page), or it is the
// chart page, whose build fails when the host's chart does.
bool Unmade(const DocumentShape& d, bool missing_only) {
  // Tested before `missing_only` is looked at, since a missing module counts in both modes.
  if (d.module == kMissingModule) return true;
  if (missing_only) return false;
  if (d.module == kChartModule) return true;
  return d.module == kModule && d.numero != 9 && d.numero != kPagesFromData && ModulePages(d.numero) == 0;
}

// The page of the document as the model has it (nothing known of a page
// of a document made by program).
PageMade PageOf(const TreeModel& model, const TDocumentPrn& document, int32_t number) {
  // A page the model does not know becomes a default PageMade, so it still counts towards the
  // number of pages expected.
  const PageMade* page = model.Page(&document, number);
  return page ? *page : PageMade{};
}

// Goes depth first and appends as it meets pages, so `out` follows the order of the tree. Anything
// that is not a page is descended into without testing its own visibility; only the page's
// visibility and tick decide.
void AddPrinted(const TElementPrn* parent, const TreeModel& model, std::vector<ExpectedPage>& out) {
  for (const TElementPrn* e = parent->GetFirstChild(); e; e = e->GetNextSibling()) {
    const auto* page = dynamic_cast<const TPagePrn*>(e);
    if (!page) {
      AddPrinted(e, model, out);
      continue;
    }
    const auto* document = dynamic_cast<const TDocumentPrn*>(page->GetParent());
    if (!document || !page->IsVisible()) continue;
    const int32_t number = page->get_num_page_doc();
    // Only a tick of exactly 1 is taken here, whereas AddRtf takes any tick other than 0.
    if (model.PageTick(document, number) == 1)
      out.push_back(Expected(ShapeOf(*document), PageOf(model, *document, number), number));
  }
}

// A document is ticked (wholly or partly) when one of its pages is, or, with
// no page, when it is itself.
bool Ticked(const TDocumentPrn& document, const TreeModel& model) { return model.PageTick(&document, 0) != 0; }

// Stops at each document and handles its pages itself, unlike AddPrinted, because the document
// decides where they come from: the model's Making list when it must be recreated, its child pages
// otherwise. Pages met outside a document are passed over.
void AddRtf(const TElementPrn* parent, const TreeModel& model, std::vector<ExpectedPage>& out) {
  for (const TElementPrn* e = parent->GetFirstChild(); e; e = e->GetNextSibling()) {
    const auto* document = dynamic_cast<const TDocumentPrn*>(e);
    if (!document) {
      if (e->GetType() != TElementPrn::PAGE) AddRtf(e, model, out);
      continue;
    }
    if (!Ticked(*document, model) || !document->IsVisible()) continue;
    const DocumentShape shape = ShapeOf(*document);
    if (document->DoitEtreRecree()) {
      // Made anew for the export, each page with the tick of the same page.
      if (!document->GetDocInfos() && !document->IsSommaire() && document->GetNomDll().empty()) continue;
      // The number rises for unticked pages too, so it stays the page's place in the document:
      // ticks 1, 0, 1 give pages 1 and 3.
      int32_t number = 0;
      for (const auto& [page, tick] : model.Making(document))
        if (++number, tick != 0) out.push_back(Expected(shape, page, number));
      continue;
    }
    if (!document->GetDocInfos()) continue;  // a page without its document's block is not written
    for (const TElementPrn* p = document->GetFirstChild(); p; p = p->GetNextSibling()) {
      const auto* page = dynamic_cast<const TPagePrn*>(p);
      if (page && page->IsVisible() && model.PageTick(document, page->get_num_page_doc()) != 0)
        out.push_back(Expected(shape, PageOf(model, *document, page->get_num_page_doc()), page->get_num_page_doc()));
    }
  }
}

// Inner spaces stay and a line feed is not stripped. For "  a b\r", first is 2 and the last kept
// index is 4, so 4 - 2 + 1 = 3 characters remain: "a b". Text made of blanks alone gives "".
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The cast matters where char is signed: a byte such as 0xE9 would otherwise be negative and pass
// as below 0x80.
bool Ascii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The standard output of a program started with an argument vector ("" when
// it cannot be started or fails).
std::string ProgramOutput(const std::vector<std::string>& args) {
  int out[2];
  // Close-on-exec keeps both original pipe ends out of the program started; the copy that dup2
  // makes on descriptor 1 does not carry the flag and stays open there.
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, which must stay alive and unchanged until the
  // spawn call returns.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The reader runs without the libraries the fuzzer preloads into the
  // target: they need the fuzzer's runtime, which the reader lacks.
  std::vector<char*> env;
  for (char** variable = environ; *variable != nullptr; ++variable)
    if (std::strncmp(*variable, "LD_PRELOAD=", 11) != 0) env.push_back(*variable);
  env.push_back(nullptr);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go before reading starts: while it is open, read would wait for
  // more data and never report the end.
  close(out[1]);
  std::string text;
  if (started == 0) {
    char buffer[4096];
    ssize_t n = 0;
    // Everything is read before waitpid is called, since a program that fills the pipe would block
    // and never exit. A read interrupted by a signal is tried again; 0 marks the end.
    while ((n = read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) text.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  if (started != 0) return {};
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Text already read is dropped when the program was killed or returned a non-zero status, so a
  // partial output is not taken for a whole one.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : std::string();
}

// Blank lines are dropped and the last line needs no line feed. In "a\n\nb" the pieces are "a", ""
// and "b"; the last ends at the size, 4, so start becomes 5 and the loop stops.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    if (std::string line = Trim(text.substr(start, end - start)); !line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// A file that cannot be opened gives "", which RtfTextPages reads as no page.
std::string Contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Print(const std::vector<std::vector<std::string>>& pages, const std::vector<ExpectedPage>& expected) {
  std::fprintf(stderr, "pages expected:\n");
  for (const ExpectedPage& page : expected) {
    std::fprintf(stderr, "  %s:", page.what.c_str());
    for (const std::string& line : page.lines) std::fprintf(stderr, " \"%s\"", line.c_str());
    std::fprintf(stderr, "\n");
  }
  std::fprintf(stderr, "pages found:\n");
  for (const auto& page : pages) {
    std::fprintf(stderr, "  ");
    for (const std::string& line : page) std::fprintf(stderr, " \"%s\"", line.c_str());
    std::fprintf(stderr, "\n");
  }
}

}  // namespace

std::vector<ExpectedPage> PrintedPages(const TElementPrn* root, const TreeModel& model) {
  std::vector<ExpectedPage> pages;
  if (root) AddPrinted(root, model, pages);
  return pages;
}

size_t DocumentPages(const std::vector<ExpectedPage>& pages) {
  return static_cast<size_t>(
      std::count_if(pages.begin(), pages.end(), [](const ExpectedPage& p) { return p.document; }));
}

// Stops at the first match. Groups are searched recursively, but a document's children are not, as
// its tick is asked for the document as a whole.
bool UnmadeTicked(const TElementPrn* root, const TreeModel& model, bool missing_only) {
  if (!root) return false;
  for (const TElementPrn* e = root->GetFirstChild(); e; e = e->GetNextSibling()) {
    const auto* document = dynamic_cast<const TDocumentPrn*>(e);
    if (!document) {
      if (e->GetType() != TElementPrn::PAGE && UnmadeTicked(e, model, missing_only)) return true;
      continue;
    }
    if (document->IsVisible() && Unmade(ShapeOf(*document), missing_only) && Ticked(*document, model)) return true;
  }
  return false;
}

std::vector<ExpectedPage> RtfPages(const TElementPrn* root, const TreeModel& model) {
  std::vector<ExpectedPage> pages;
  if (root) AddRtf(root, model, pages);
  return pages;
}

// There is no model to ask for ticks here, so each page PagesNow gives is expected. A table of
// contents stays in the list, though DocumentPages leaves it out of its count.
std::vector<ExpectedPage> DirectRtfPages(const std::vector<RegistryDocument>& documents) {
  std::vector<ExpectedPage> pages;
  for (const RegistryDocument& document : documents) {
    const DocumentShape shape = ShapeOf(document);
    // A page the user added has no information block: it is not written.
    if (shape.user_page) continue;
    int32_t number = 0;
    for (const PageMade& page : PagesNow(shape)) pages.push_back(Expected(shape, page, ++number));
  }
  return pages;
}

// Blank texts are kept as empty lines, unlike in PdfPages, where Lines drops them.
std::vector<std::vector<std::string>> JobPages(const OWL::PrintJob& job) {
  std::vector<std::vector<std::string>> pages;
  for (const OWL::PrintedPage& page : job.pages) {
    std::vector<std::string> lines;
    for (const std::string& text : page.texts) lines.push_back(Trim(text));
    pages.push_back(std::move(lines));
  }
  return pages;
}

std::vector<std::vector<std::string>> PdfPages(const std::string& file) {
  const std::string text = ProgramOutput({"pdftotext", "-layout", "-enc", "UTF-8", file, "-"});
  std::vector<std::vector<std::string>> pages;
  // Text after the last form feed is ignored, so an empty output gives no pages. A page without
  // text still adds an empty list, which keeps the count and the pairing right: "a\f\f" gives two
  // pages.
  size_t start = 0;
  // Each page ends with a form feed.
  for (size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
    pages.push_back(Lines(text.substr(start, end - start)));
  return pages;
}

std::vector<std::vector<std::string>> RtfFilePages(const std::string& file) { return RtfTextPages(Contents(file)); }

// Reads the text in one pass, gathering characters in `paragraph` and moving them to the current
// page at each \par. Only the control words that matter to pages are acted on; the others are
// stepped over.
std::vector<std::vector<std::string>> RtfTextPages(const std::string& rtf) {
  std::vector<std::vector<std::string>> pages;
  if (rtf.compare(0, 5, "{\\rtf") != 0) return pages;
  // The first page is opened by hand because \page only separates pages.
  pages.emplace_back();
  std::string paragraph;
  int depth = 0;
  int skip_below = 0;  // inside a group left out (header, font table) while depth >= this
  size_t i = 0;
  // Expects a hexadecimal digit; setting bit 0x20 lowers the case of a letter. For \'E9 this gives
  // 14 and 9, hence the byte 14 * 16 + 9 = 233.
  auto hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  while (i < rtf.size()) {
    const char c = rtf[i];
    if (c == '{') {
      ++depth;
      ++i;
      // A group nested in one already left out must not overwrite the mark, or its closing brace
      // would end the skipping too early.
      if (!skip_below && (rtf.compare(i, 7, "\\header") == 0 || rtf.compare(i, 8, "\\fonttbl") == 0)) skip_below = depth;
      continue;
    }
    if (c == '}') {
      // Compared before `depth` falls, as the mark was set after it rose. In {\rtf1{\header
      // x}y\par} the mark is 2, the brace after x closes depth 2, and y is read again.
      if (skip_below == depth) skip_below = 0;
      --depth;
      ++i;
      continue;
    }
    // Raw line breaks only wrap the RTF source; paragraphs end at \par.
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      if (!skip_below) paragraph += c;
      ++i;
      continue;
    }
    // A control symbol or word.
    const char next = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
    if (next == '\\' || next == '{' || next == '}') {
      if (!skip_below) paragraph += next;
      i += 2;
      continue;
    }
    if (next == '\'' && i + 3 < rtf.size()) {
      if (!skip_below) paragraph += static_cast<char>(hex(rtf[i + 2]) * 16 + hex(rtf[i + 3]));
      i += 4;
      continue;
    }
    size_t end = i + 1;
    while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
    // The word is compared whole, so \pard does not pass for \par. Its number is stepped over and
    // one space after it is swallowed as the delimiter: "\b0 x" adds only "x".
    const std::string word = rtf.substr(i + 1, end - i - 1);
    while (end < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[end])) || rtf[end] == '-')) ++end;
    if (end < rtf.size() && rtf[end] == ' ') ++end;
    i = end;
    // Placed after `i` has moved on, otherwise a control word in a skipped group would be read for
    // ever.
    if (skip_below) continue;
    if (word == "par") {
      pages.back().push_back(paragraph);
      paragraph.clear();
    } else if (word == "page") {
      pages.emplace_back();
    }
  }
  // A document with no page at all reads as none.
  if (pages.size() == 1 && pages.front().empty()) pages.clear();
  return pages;
}

void CheckPages(const std::vector<std::vector<std::string>>& pages, const std::vector<ExpectedPage>& expected,
                const std::string& output) {
  // Equal sizes are required first, which keeps expected[i] in range. Within a page, each expected
  // line must equal a whole line found there, in whatever order; extra lines are allowed and lines
  // with non-ASCII characters are not compared.
  bool same = pages.size() == expected.size();
  for (size_t i = 0; same && i < pages.size(); ++i)
    for (const std::string& line : expected[i].lines)
      if (Ascii(line) && std::find(pages[i].begin(), pages[i].end(), line) == pages[i].end()) same = false;
  if (same) return;
  std::fprintf(stderr, "%s:\n", output.c_str());
  Print(pages, expected);
  Fail("an output does not hold the pages the user ticked");
}

void CheckExpanded(const std::vector<std::vector<std::string>>& pages, const std::string& output) {
  for (const auto& page : pages)
    for (const std::string& line : page)
      if (line.find("%VRD_") != std::string::npos) {
        std::fprintf(stderr, "%s shows \"%s\"\n", output.c_str(), line.c_str());
        Fail("a page shows an edition value that was not expanded");
      }
}

std::vector<std::string> ZipEntries(const std::string& zip) {
  std::vector<std::string> names;
  int error = 0;
  zip_t* archive = zip_open(zip.c_str(), ZIP_RDONLY, &error);
  if (!archive) return names;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  // Names belong to the archive, so they are copied into strings before it is closed. An entry
  // whose name cannot be read is left out.
  for (zip_int64_t i = 0; i < count; ++i)
    if (const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0)) names.emplace_back(name);
  zip_close(archive);
  return names;
}

// Opens the archive afresh for each entry. A read error ends the loop as the end of the entry
// does, and what was read until then is returned.
std::string ZipEntry(const std::string& zip, const std::string& name) {
  int error = 0;
  zip_t* archive = zip_open(zip.c_str(), ZIP_RDONLY, &error);
  if (!archive) return {};
  std::string content;
  if (zip_file_t* file = zip_fopen(archive, name.c_str(), 0)) {
    char buffer[4096];
    zip_int64_t n = 0;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) content.append(buffer, static_cast<size_t>(n));
    zip_fclose(file);
  }
  zip_close(archive);
  return content;
}

}  // namespace fuzz::session
