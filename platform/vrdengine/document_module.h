// Pages of a document built by its document module, loaded by name.
#pragma once

#include "vrdengine/element_prn.h"

namespace vrdengine {

// Loads the document's module, asks it (EventDocInit) for the document's
// information block and has it build the document; each page it builds
// becomes a page of the document with that content. The title goes into
// the parameter block (none for a hidden title); a title of its own comes
// first as a page holding the title only. Unless hidden, the title is the
// document's first table-of-contents item, on its page 0. A module that cannot be loaded,
// has no EventDocInit, answers no information block, or throws from its
// EventDocInit or while building leaves the document without pages (logged).
// All of these but the module answering no information block mark the
// document as not made (TDocumentPrn::ConstructionManquee) until its pages
// are made again.
void ConstruitPagesModule(TDocumentPrn& document, TZelParam& param);

// Asks the document's module for the document as above but keeps only its
// information block (when it gives one): the pages are made by the engine
// (the table of contents).
void InformationsModule(TDocumentPrn& document, TZelParam& param);

}  // namespace vrdengine
