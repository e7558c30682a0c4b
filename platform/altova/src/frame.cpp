#include "altova/frame.h"

namespace altova::frame {
namespace {

// A wrapper of node for reading only, without looking its document up.
CNode Reader(xercesc::DOMNode* node) {
    CNode owner(static_cast<xercesc::DOMNode*>(nullptr));
    owner.InternalAttach(node, owner);
    return owner;
}

}  // namespace

void AdjustQueue::Run(xercesc::DOMNode* node, AdjustMembersFn members) {
    if (node == nullptr) {
        throw CAltovaException(0, messages::kNoNode);
    }
    AdjustQueue queue;
    queue.Push(node, members);
    while (!queue.m_pending.empty()) {
        auto [next, fn] = queue.m_pending.back();
        queue.m_pending.pop_back();
        fn(next, queue);
    }
}

void AdjustValues(xercesc::DOMNode* node, int kind, const Name& name, bool qualified) {
    CNode owner = Reader(node);
    for (xercesc::DOMNode* c = owner.MemberFirst(kind, NoNamespace(), name.wide); c != nullptr;
         c = owner.MemberNext(kind, NoNamespace(), name.wide, c)) {
        CNode::InternalAdjustPrefix(c, qualified);
    }
}

void AdjustNodes(xercesc::DOMNode* node, const Name& name, bool qualified, AdjustMembersFn members,
                 AdjustQueue& queue) {
    CNode owner = Reader(node);
    for (xercesc::DOMNode* c = owner.MemberFirst(CNode::Element, NoNamespace(), name.wide);
         c != nullptr; c = owner.MemberNext(CNode::Element, NoNamespace(), name.wide, c)) {
        CNode::InternalAdjustPrefix(c, qualified);
        queue.Push(c, members);
    }
}

}  // namespace altova::frame
