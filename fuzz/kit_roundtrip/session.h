// The objects an input holds on the kit's trees, each beside the model node
// it designates, and the comparison of both after each edit.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include "altova/node.h"
#include "kit_roundtrip/tree_checks.h"
#include "kit_roundtrip/tree_model.h"

namespace kitfuzz {

// What a wrapper and its copies designate, in the model.
struct Cell {
  Node* node = nullptr;    // null: no node
  bool known = true;       // false once the kit may rightly designate either of two nodes
  bool madeApart = false;  // a default-constructed object, placed since or not
};

// An object of the input: a kit wrapper and its cell.
struct Handle {
  altova::CNode wrapper{static_cast<xercesc::DOMNode*>(nullptr)};
  int cell = 0;
};

class Session {
 public:
  static constexpr int kSlots = 8;

  // The root: the element of the loaded text, or a default-constructed one.
  explicit Session(xercesc::DOMNode* loaded);

  Tree& tree() { return m_tree; }
  Cell& CellOf(const Handle& handle) { return m_cells[static_cast<std::size_t>(handle.cell)]; }
  Handle& root() { return m_root; }
  Handle& current() { return m_current; }
  Handle& slot(int index) { return m_slots[index % kSlots]; }

  // A new cell, and a handle on a node the kit made (a wrapper of its own).
  int NewCell(Node* node, bool madeApart);
  void Designate(Handle& handle, altova::CNode wrapper, Node* node, bool madeApart);
  // A handle made a copy of another: both share one cell.
  void Share(Handle& to, const Handle& from);
  // The model document of a DOM node's document.
  int DocumentOf(const xercesc::DOMNode* node);
  // A default-constructed object, beside its model.
  Node* NewApart(altova::CNode& wrapper);

  // Every object the input holds: the root, the current one, the slots.
  std::vector<Handle*> Handles();
  // The DOM nodes the last comparison saw for the model's nodes.
  const Correspondence& seen() const { return m_seen; }
  // Compares every tree a known object designates a node of with the model,
  // and each object's node with the model's; fails on a difference.
  void CompareAll();

  // The cells of the other objects once the child's node was placed as
  // `placed`: a copy into another document re-points the default-constructed
  // objects below an original that lay in no tree at their copies; what else
  // designated the original or a node below it may designate either.
  void AfterPlacing(int childCell, Node* source, Node* placed, bool copied,
                    const std::vector<std::pair<const Node*, Node*>>& copies);

 private:

  Tree m_tree;
  std::vector<Cell> m_cells;
  std::map<const xercesc::DOMDocument*, int> m_documents;
  Handle m_root;
  Handle m_current;
  Handle m_slots[kSlots];
  Correspondence m_seen;
};

}  // namespace kitfuzz
