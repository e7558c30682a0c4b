/*
 * Implements the benchmark's Side interface with the generated QMX binding: Load parses a text
 * into a document and its root, which Walk, Save and ParsedWithNamespaces then use, so Load must
 * come first.
 */
#include <memory>
#include <string>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/Cqmx_type.h"
#include "sides.h"
#include "walk.h"

namespace qmxbench {
namespace {

class BindingSide : public Side {
public:
    void Load(const std::string& text) override {
        // Lets go of the old root before its document is replaced; if parsing throws, the root
        // stays null instead of pointing into the previous tree.
        m_root = QMX_mapping::Cqmx_type(static_cast<xercesc::DOMNode*>(nullptr));
        m_doc = std::make_unique<QMX_mapping::CQMX_mappingDoc>();
        m_doc->SetEncoding("ISO-8859-1");
        m_doc->SetRootElementName("", "qmx");
        m_doc->EnableValidation(true);
        m_root = QMX_mapping::Cqmx_type(m_doc->LoadFromString(text));
    }

    std::size_t Walk() override {
        WalkTally tally;
        WalkDocument(m_root, tally);
        return tally.elements + tally.values;
    }

    std::string Save() override { return m_doc->SaveToString(m_root, false, true); }

    // Xerces gives a null local name to nodes created without namespace support.
    bool ParsedWithNamespaces() const override { return m_root.GetDOMNode()->getLocalName() != nullptr; }

private:
    std::unique_ptr<QMX_mapping::CQMX_mappingDoc> m_doc;
    // Declared after m_doc, so it is destroyed before the document.
    QMX_mapping::Cqmx_type m_root{static_cast<xercesc::DOMNode*>(nullptr)};
};

}  // namespace

std::unique_ptr<Side> MakeBindingSide() { return std::make_unique<BindingSide>(); }

}  // namespace qmxbench
