#include "altova/frame.h"

#include <cstddef>
#include <vector>

namespace altova::frame {

namespace {

// Made when the library is loaded, so that reading it takes no guard.
const std::u16string g_noNamespace;

}  // namespace

// Defined here, not in the header: a static of an inline function would be
// a unique symbol, which keeps the library and its users loaded for good.
const std::u16string& NoNamespace() { return g_noNamespace; }

namespace {

// A node whose members are being visited, and where that visit stands.
struct Visit {
    CNode owner;                // reads the node's children (no document lookup)
    const MemberList* list;     // the class, or the base, whose members are visited
    int member;                 // the member being visited
    xercesc::DOMNode* current;  // its occurrence handed over last; null before the first
};

}  // namespace

void AdjustPrefix(const CNode& node, const MemberList& members) {
    xercesc::DOMNode* root = node.GetDOMNode();
    if (root == nullptr) {
        throw CAltovaException(0, messages::kNoNode);
    }
    // The visits in progress, the deepest last; the entries beyond depth are
    // kept for the next visits at their level.
    std::vector<Visit> visits;
    std::size_t depth = 0;
    auto begin = [&visits, &depth](xercesc::DOMNode* parent, const MemberList* list) {
        if (depth == visits.size()) {
            visits.push_back(Visit{CNode(static_cast<xercesc::DOMNode*>(nullptr)), nullptr, 0, nullptr});
        }
        Visit& visit = visits[depth++];
        visit.owner.InternalAttach(parent, visit.owner);
        visit.list = list;
        visit.member = 0;
        visit.current = nullptr;
    };
    begin(root, &members);
    while (depth > 0) {
        Visit& visit = visits[depth - 1];
        if (visit.member == visit.list->count) {
            if (visit.list->base != nullptr) {
                visit.list = visit.list->base;
                visit.member = 0;
            } else {
                --depth;
            }
            continue;
        }
        const MemberEntry& entry = visit.list->members[visit.member];
        const Name& name = entry.name();
        xercesc::DOMNode* next =
            visit.current == nullptr
                ? visit.owner.InternalGetFirstChild(entry.kind, NoNamespace(), name.wide)
                : visit.owner.InternalGetNextChild(entry.kind, NoNamespace(), name.wide, visit.current);
        if (next == nullptr) {
            ++visit.member;
            visit.current = nullptr;
            continue;
        }
        visit.current = next;
        CNode::InternalAdjustPrefix(next, entry.qualified);
        if (entry.subtree != nullptr) {
            begin(next, entry.subtree);  // its whole subtree before the next occurrence
        }
    }
}

}  // namespace altova::frame
