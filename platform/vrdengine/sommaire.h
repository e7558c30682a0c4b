// The table-of-contents document's page, laid out from the global list.
#pragma once

#include "vrdengine/element_prn.h"

namespace vrdengine {

// Gives the table-of-contents document its information block (no items of
// its own) and one page showing the global list (LigneSommaire). The page
// is made when the document has none; otherwise its first page keeps its
// place, numbering and selection and only its content is replaced, so that
// print-outs and lists holding it stay valid.
void ConstruitSommaire(TDocumentPrn& document);

}  // namespace vrdengine
