// The kit's document: loads XML text into a DOM tree and saves a tree as text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include "altova/node.h"

namespace altova {

class CDoc {
public:
    CDoc();
    virtual ~CDoc();
    CDoc(const CDoc&) = delete;
    CDoc& operator=(const CDoc&) = delete;

    // Hook through which a schema declares its namespaces on the saved root.
    virtual void DeclareNamespaces(xercesc::DOMElement* root);

    // When on, loading also checks that the root element is the one given to
    // SetRootElementName (when one was given). Never a schema the document names.
    void EnableValidation(bool enable);
    // The encoding of the saved text: "ISO-8859-1" (characters beyond Latin-1
    // as character references) or "UTF-8", the default.
    void SetEncoding(const std::string& encoding);
    // The root element's name on save: a local name (no prefix) in the
    // namespace ns, declared as the default one. A name with a prefix, or a
    // namespace reserved to xml or xmlns, is refused at save. Without a
    // name, the root is saved under its own name and namespace.
    void SetRootElementName(const std::string& ns, const std::string& name);

    // Parses the text (external entities and DTDs are never fetched) and gives
    // its root element; the tree lives as long as this document or any wrapper
    // of one of its nodes. Throws CXmlException for text that is not well
    // formed, in an encoding other than UTF-8, US-ASCII, ISO-8859-1 and
    // Windows-1252, whose DOCTYPE declares anything (entities, attribute
    // defaults, elements), or beyond the kit's limits.
    xercesc::DOMNode* LoadFromString(const std::string& text);

    // The tree under root as text. prettyPrint indents element-only content;
    // writeDeclaration starts the text with the XML declaration. What saves
    // loads back equal: a tree the loader would refuse, or read back
    // otherwise, throws CXmlException "Cannot save the document: ...".
    std::string SaveToString(CNode& root, bool prettyPrint, bool writeDeclaration);
    // The same text written to the file (through a temporary file and a rename).
    void Save(const std::string& path, CNode& root, bool prettyPrint, bool writeDeclaration);

    // One value kept for the caller (the suite stores the current owner), one
    // per thread: a thread reads back what it set, never another thread's.
    static void SetContext(intptr_t context);
    static intptr_t GetContext();

private:
    bool m_validation = false;
    std::string m_encoding = "UTF-8";
    std::string m_rootNamespace;
    std::string m_rootName;
    std::shared_ptr<detail::DocumentHolder> m_loaded;
};

}  // namespace altova
