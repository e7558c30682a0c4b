// The ticks of a document's pages across two makings of its pages: each
// page is known by what identifies it in its module, never by its rank.
#pragma once

#include <cstdint>
#include <vector>

#include "vrdengine/element_prn.h"

namespace vrdengine {

// What identifies `page` of `document`: the number its module gave it and
// its texts other than the document's title (the title moves to whichever
// page comes first), with the page's tick.
CochePage IdentitePage(const TDocumentPrn& document, const TPagePrn& page);

// Gives the pages of `document`, just made, the ticks of `connues` (the
// pages it had, the most recent first). When the module's numbers tell pages
// apart (`numeros_propres`, or they are not just 1, 2, 3... in page order
// this time, which sets `numeros_propres`: a module that showed once that its
// numbers are not ranks names its pages by them), a page takes the tick of
// the first entry not taken yet with its number and texts; a page left takes
// the first entry not taken yet with its texts (pages of one identity in
// their order); a page matching none takes `defaut`. Answers the entries no
// page took, in their order.
std::vector<CochePage> RendCochesPages(TDocumentPrn& document, std::vector<CochePage> connues, int32_t defaut,
                                       bool& numeros_propres);

}  // namespace vrdengine
