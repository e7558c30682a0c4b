#include "kit_roundtrip/session.h"

#include <cstdio>
#include <set>
#include <unordered_map>

#include "support/fuzz_target.h"

namespace kitfuzz {
namespace {

// The top of the DOM tree a node lies in: the element of its document, or
// the top of a tree in no document's element.
const xercesc::DOMNode* DomRootOf(const xercesc::DOMNode* node) {
  while (node->getParentNode() != nullptr && node->getParentNode()->getNodeType() != xercesc::DOMNode::DOCUMENT_NODE) {
    node = node->getParentNode();
  }
  return node;
}

}  // namespace

Session::Session(xercesc::DOMNode* loaded) {
  m_cells.emplace_back();  // cell 0: no node
  if (loaded != nullptr) {
    altova::CNode wrapper(loaded);
    Designate(m_root, wrapper, m_tree.Read(loaded, DocumentOf(loaded)), false);
  } else {
    altova::CNode wrapper;
    Node* node = NewApart(wrapper);
    Designate(m_root, wrapper, node, true);
  }
  // the current object is one of its own on the root, as a caller's would be
  altova::CNode current(static_cast<xercesc::DOMNode*>(nullptr));
  current.InternalAttach(m_root.wrapper.GetDOMNode(), m_root.wrapper);
  Designate(m_current, current, CellOf(m_root).node, false);
}

int Session::NewCell(Node* node, bool madeApart) {
  Cell cell;
  cell.node = node;
  cell.madeApart = madeApart;
  m_cells.push_back(cell);
  return static_cast<int>(m_cells.size()) - 1;
}

void Session::Designate(Handle& handle, altova::CNode wrapper, Node* node, bool madeApart) {
  handle.wrapper = wrapper;
  handle.cell = NewCell(node, madeApart);
}

void Session::Share(Handle& to, const Handle& from) {
  to.wrapper = from.wrapper;
  to.cell = from.cell;
}

int Session::DocumentOf(const xercesc::DOMNode* node) {
  const xercesc::DOMDocument* document = node->getOwnerDocument();
  const auto found = m_documents.find(document);
  if (found != m_documents.end()) return found->second;
  const int id = static_cast<int>(m_documents.size());
  m_documents.emplace(document, id);
  return id;
}

Node* Session::NewApart(altova::CNode& wrapper) {
  const xercesc::DOMNode* node = wrapper.GetDOMNode();
  return m_tree.NewElement(DocumentOf(node), Text(), u"node");
}

std::vector<Handle*> Session::Handles() {
  std::vector<Handle*> handles{&m_root, &m_current};
  for (Handle& h : m_slots) handles.push_back(&h);
  return handles;
}

void Session::CompareAll() {
  m_seen.clear();
  std::set<const Node*> compared;
  for (Handle* handle : Handles()) {
    const Cell& cell = CellOf(*handle);
    if (!cell.known) continue;
    const xercesc::DOMNode* dom = handle->wrapper.GetDOMNode();
    if (cell.node == nullptr) {
      if (dom != nullptr) fuzz::Fail("an object of no node designates a node");
      continue;
    }
    if (dom == nullptr) fuzz::Fail("an object designates no node, where the model has one");
    const Node* top = RootOf(cell.node);
    if (compared.insert(top).second) {
      const std::string difference = CompareTrees(top, DomRootOf(dom), m_seen);
      if (!difference.empty()) {
        std::fprintf(stderr, "%s\n", difference.c_str());
        fuzz::Fail("a tree differs from the model");
      }
    }
    const auto mapped = m_seen.find(cell.node);
    if (mapped == m_seen.end() || mapped->second != dom) {
      fuzz::Fail("an object designates another node than the model's (a write through it would be lost)");
    }
  }
}

void Session::AfterPlacing(int childCell, Node* source, Node* placed, bool copied,
                           const std::vector<std::pair<const Node*, Node*>>& copies) {
  m_cells[static_cast<std::size_t>(childCell)].node = placed;
  if (placed == source) return;  // moved as it stands: every object keeps its node
  const bool sourceApart = !RootOf(source)->documentRoot;
  std::unordered_map<const Node*, Node*> copyOf(copies.begin(), copies.end());
  std::set<int> cells;
  for (Handle* handle : Handles()) cells.insert(handle->cell);
  for (int i : cells) {
    Cell& cell = m_cells[static_cast<std::size_t>(i)];
    if (i == childCell || !cell.known || cell.node == nullptr) continue;
    if (cell.node == source) {
      // another object on the original: an original copied out of a tree
      // stays there, and the kit may point the objects made on this thread
      // before the copy at either, as it does those of its descendants
      cell.known = false;
      continue;
    }
    if (!copied || !IsAncestorOrSelf(source, cell.node)) continue;
    if (sourceApart && cell.madeApart) {
      cell.node = copyOf.at(cell.node);  // after Add, an object designates the node in the tree
    } else {
      cell.known = false;
    }
  }
}

}  // namespace kitfuzz
