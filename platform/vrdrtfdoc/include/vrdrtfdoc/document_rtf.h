// The RTF document a document module fills: pages holding texts in named
// styles and pictures with a placement code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vrdengine/element_prn.h"

struct RtfStyle {
  std::string name;
};

class IDocumentRTF {
 public:
  struct Text {
    std::string text;
    std::string style;  // empty: none
  };
  struct Picture {
    intptr_t picture;
    int32_t placement;
  };
  struct Page {
    int32_t number;
    std::vector<Text> texts;
    std::vector<Picture> pictures;
    orientation_page orientation = PORTRAIT;
  };

  IDocumentRTF() : _styles{{"Titre"}, {"Corps de Texte"}, {"Graphique"}} {}

  // A page of the orientation asked for; without one, the page set-up's.
  Page* NEW_PAGE(int32_t number, orientation_page orientation = OrientationMiseEnPage()) {
    _pages.push_back(std::make_unique<Page>(Page{number, {}, {}, orientation}));
    return _pages.back().get();
  }
  // The style of that name, or null.
  const RtfStyle* FindStyle(const std::string& name) const {
    for (const RtfStyle& style : _styles)
      if (style.name == name) return &style;
    return nullptr;
  }
  void AddText(Page* page, const std::string& text, const RtfStyle* style) {
    page->texts.push_back({text, style ? style->name : std::string()});
  }
  void AddPicture(Page* page, intptr_t picture, int32_t placement) { page->pictures.push_back({picture, placement}); }
  // The drawing value of a page (its printable width in tenths of millimetres).
  int32_t PageValue(const Page*) const { return 1900; }
  const std::vector<std::unique_ptr<Page>>& pages() const { return _pages; }

 private:
  std::vector<RtfStyle> _styles;
  std::vector<std::unique_ptr<Page>> _pages;
};

// A new, empty document in `document`.
inline void NEW_DOCUMENT(IDocumentRTF*& document) { document = new IDocumentRTF; }

// The title block of a document: the document's title (the parameter block's,
// unless `titre` is given) in `style`, or in "Titre" without one.
inline void AffichageTitreDocument(IDocumentRTF* document, IDocumentRTF::Page* page, const TZelParam* param,
                                   const std::string& titre, const RtfStyle* style) {
  std::string text = titre;
  if (text.empty() && param && param->titre_document) text = param->titre_document;
  document->AddText(page, text, style ? style : document->FindStyle("Titre"));
}
