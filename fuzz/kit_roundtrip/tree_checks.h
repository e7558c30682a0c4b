// The kit's trees compared with the model: node by node while they are
// edited, member by member through the kit's lookups, and as a reader of a
// saved text sees them.
#pragma once

#include <string>
#include <unordered_map>

#include <xercesc/dom/DOMNode.hpp>

#include "altova/node.h"
#include "kit_roundtrip/tree_model.h"

namespace kitfuzz {

using Correspondence = std::unordered_map<const Node*, const xercesc::DOMNode*>;

// Compares the DOM tree under dom with the model's tree under model: the
// same elements (namespace, local name, attributes) with the same children in
// the same order. Records each model node's DOM node; gives the first
// difference, or "".
std::string CompareTrees(const Node* model, const xercesc::DOMNode* dom, Correspondence& seen);

// Reads the member (kind, ns, name) of owner through the kit (its count, its
// presence test, each occurrence by index and by walking, and the refusal
// past the last) and compares it with the model's; occurrences must be the
// DOM nodes seen for their models. Gives the first difference, or "".
std::string CompareMember(const altova::CNode& owner, Node* model, int kind, const std::string& ns,
                          const std::string& name, const Correspondence& seen);

// What a reader sees of a document: each element's namespace and local
// name, its attributes (namespace declarations left out) in order of
// namespace and name, then its children: texts and CDATA sections run
// together, the blank runs among child elements left out (indentation),
// comments and instructions.
std::string Reading(const xercesc::DOMNode* root);

// What a saved text of the model's tree reads as, in an encoding that writes
// the characters up to `highest` as they are: characters XML cannot carry
// are spaces, and in comments, characters the encoding lacks are "?". The
// root reads under rootName in rootNs when they are given, else under its
// own name and namespace.
std::string ExpectedReading(const Node* root, char32_t highest, const Text* rootNs = nullptr,
                            const Text* rootName = nullptr);

// Whether the kit must refuse to save the tree in that encoding (the reason),
// may do either (a prefix the encoding lacks, or a tree near the loader's
// limits), or must save it. The root is saved under rootName (a name
// without a prefix) in rootNs when they are given, else under its own name
// and namespace.
enum class SaveRule { Save, Refuse, Either };
SaveRule SaveOutcome(const Node* root, char32_t highest, std::string& reason, const Text* rootNs = nullptr,
                     const Text* rootName = nullptr);

}  // namespace kitfuzz
