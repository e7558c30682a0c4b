/*
 * Gives the document a DeclareNamespaces that leaves the root element untouched.
 */
#include "QMX_mapping/CQMX_mappingDoc.h"

namespace QMX_mapping {

CQMX_mappingDoc::~CQMX_mappingDoc() = default;

void CQMX_mappingDoc::DeclareNamespaces(xercesc::DOMElement*) {}

}  // namespace QMX_mapping
