// The RTF document a document module fills: pages holding texts in named
// styles and pictures with a placement code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vrdengine/element_prn.h"

// A named style of the document.
struct IStyleRTF {
  std::string name;
};

// A page of the document: its number, its texts and pictures in the order
// they were added, and its orientation.
struct IPageRTF {
  struct Text {
    std::string text;
    std::string style;  // empty: none
  };
  struct Picture {
    intptr_t picture;
    int32_t placement;
  };
  int32_t number;
  std::vector<Text> texts;
  std::vector<Picture> pictures;
  orientation_page orientation = PORTRAIT;
};

class IDocumentRTF {
 public:
  IDocumentRTF() : _styles{{"Titre"}, {"Corps de Texte"}, {"Graphique"}} {}

  // The style of that name, or null.
  const IStyleRTF* FindStyle(const std::string& name) const {
    for (const IStyleRTF& style : _styles)
      if (style.name == name) return &style;
    return nullptr;
  }
  void AddText(IPageRTF* page, const std::string& text, const IStyleRTF* style) {
    page->texts.push_back({text, style ? style->name : std::string()});
  }
  void AddPicture(IPageRTF* page, intptr_t picture, int32_t placement) {
    page->pictures.push_back({picture, placement});
  }
  // The drawing value of a page (its printable width in tenths of millimetres).
  int32_t PageValue(const IPageRTF*) const { return 1900; }
  const std::vector<std::unique_ptr<IPageRTF>>& pages() const { return _pages; }

 private:
  friend IPageRTF* NEW_PAGE(IDocumentRTF* document, int32_t number, orientation_page orientation);

  std::vector<IStyleRTF> _styles;
  std::vector<std::unique_ptr<IPageRTF>> _pages;
};

// A new, empty document in `document`.
inline void NEW_DOCUMENT(IDocumentRTF*& document) { document = new IDocumentRTF; }

// A new page numbered `number` at the end of `document`, of the orientation
// asked for; without one, the page set-up's.
inline IPageRTF* NEW_PAGE(IDocumentRTF* document, int32_t number,
                          orientation_page orientation = OrientationMiseEnPage()) {
  document->_pages.push_back(std::make_unique<IPageRTF>(IPageRTF{number, {}, {}, orientation}));
  return document->_pages.back().get();
}

// The title block of a document: the document's title (the parameter block's,
// unless `titre` is given) in `style`, or in "Titre" without one.
inline void AffichageTitreDocument(IDocumentRTF* document, IPageRTF* page, const TZelParam* param,
                                   const std::string& titre, const IStyleRTF* style) {
  std::string text = titre;
  if (text.empty() && param && param->titre_document) text = param->titre_document;
  document->AddText(page, text, style ? style : document->FindStyle("Titre"));
}
