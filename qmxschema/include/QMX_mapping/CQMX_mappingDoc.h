// The document class of the QMX schema: the kit's document, declaring no namespace.
#pragma once

#include "altova/doc.h"

namespace QMX_mapping {

class CQMX_mappingDoc : public altova::CDoc {
public:
    CQMX_mappingDoc() = default;
    ~CQMX_mappingDoc() override;

    // The QMX schema has no namespace to declare.
    void DeclareNamespaces(xercesc::DOMElement* root) override;
};

}  // namespace QMX_mapping
