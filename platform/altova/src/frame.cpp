#include "altova/frame.h"

namespace altova::frame {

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

void AdjustValues(xercesc::DOMNode* node, int kind, const char* name, bool qualified) {
    CNode owner(node);
    for (xercesc::DOMNode* c = owner.InternalGetFirstChild(kind, std::string(), name); c != nullptr;
         c = owner.InternalGetNextChild(kind, std::string(), name, c)) {
        CNode::InternalAdjustPrefix(c, qualified);
    }
}

void AdjustNodes(xercesc::DOMNode* node, const char* name, bool qualified, AdjustMembersFn members,
                 AdjustQueue& queue) {
    CNode owner(node);
    for (xercesc::DOMNode* c = owner.InternalGetFirstChild(CNode::Element, std::string(), name);
         c != nullptr; c = owner.InternalGetNextChild(CNode::Element, std::string(), name, c)) {
        CNode::InternalAdjustPrefix(c, qualified);
        queue.Push(c, members);
    }
}

}  // namespace altova::frame
