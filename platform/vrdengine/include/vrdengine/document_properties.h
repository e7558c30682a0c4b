// The properties that page drawing reads: page numbering for headers and
// footers (-1 in the current and total numbers: the page is not numbered),
// whether pages are numbered at all, the header and footer texts, the
// default backgrounds of portrait and landscape pages and the orientation of
// the pages whose document does not choose one (1 landscape, 0 portrait).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

// A page footer: its text, as a footer file gave it, and the name of the
// style it is written in.
struct FooterRTF {
  std::string style;
  std::string content;
};

// The observers of the document model (the engine's renderers; none in this
// stand-in).
class Observer;

// A subject of the document model whose observers are told of its changes.
// A NotifyBlocker taken from it holds the notifications back while several
// changes are made; they are told once, when the last blocker goes.
template <class O>
class Subject {
 public:
  class NotifyBlocker {
   public:
    explicit NotifyBlocker(Subject& subject) : _subject(subject) { ++_subject._blockers; }
    ~NotifyBlocker() {
      if (--_subject._blockers == 0) ++_subject._notifications;
    }
    NotifyBlocker(const NotifyBlocker&) = delete;
    NotifyBlocker& operator=(const NotifyBlocker&) = delete;

   private:
    Subject& _subject;
  };

  // How many times the observers were told of changes (recorded for the
  // tests).
  int32_t Notifications() const { return _notifications; }

 private:
  int32_t _blockers = 0;
  int32_t _notifications = 0;
};

class TDocumentProperties : public Subject<Observer> {
 public:
  static TDocumentProperties& getInstance();
  int32_t get_start_page_number() const { return _start; }
  void set_start_page_number(int32_t n) { _start = n; }
  void setStartPageNumber(int32_t n) { _start = n; }
  int32_t get_current_page_number() const { return _current; }
  void set_current_page_number(int32_t n) { _current = n; }
  int32_t get_total_pages() const { return _total; }
  void set_total_pages(int32_t n) { _total = n; }
  bool getNumberPages() const { return _numbered; }
  void setNumberPages(bool numbered) { _numbered = numbered; }
  const std::string& getHeaderContent() const { return _header; }
  void setHeaderContent(const std::string& header) { _header = header; }
  // The footer: set from its text (in the footer's style), or replaced by
  // one a footer file gave.
  const std::string& getFooterContent() const { return _footer.content; }
  void setFooterContent(const std::string& footer) { _footer = {_footer_style, footer}; }
  const FooterRTF& getFooter() const { return _footer; }
  void setFooter(FooterRTF footer) { _footer = std::move(footer); }
  // The style footers are written in.
  const std::string& getFooterStyle() const { return _footer_style; }
  void setFooterStyle(const std::string& style) { _footer_style = style; }
  // On while the pages of an RTF export are prepared.
  bool get_export_rtf() const { return _export_rtf; }
  void set_export_rtf(bool on) { _export_rtf = on; }
  const std::string& get_default_background() const { return _background; }
  void set_default_background(const std::string& background) { _background = background; }
  const std::string& get_default_background_paysage() const { return _background_paysage; }
  void set_default_background_paysage(const std::string& background) { _background_paysage = background; }
  int32_t get_default_orientation() const { return _orientation; }
  void set_default_orientation(int32_t orientation) { _orientation = orientation; }

  // Back to the start: page 1, no numbers, numbering on, no texts.
  void reset() { *this = TDocumentProperties(); }

 private:
  int32_t _start = 1;
  int32_t _current = -1;
  int32_t _total = -1;
  bool _numbered = true;
  bool _export_rtf = false;
  std::string _header;
  std::string _footer_style = "Pied de page";
  FooterRTF _footer{_footer_style, ""};
  std::string _background;
  std::string _background_paysage;
  int32_t _orientation = 0;
};
