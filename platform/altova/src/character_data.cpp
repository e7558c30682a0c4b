#include "character_data.h"

#include <cstdint>
#include <mutex>
#include <vector>

#include <xercesc/dom/DOMCharacterData.hpp>

using xercesc::DOMNode;

namespace altova::detail {
namespace {

// The locks of the stores: few, so that readers of different texts seldom
// share one, and each held for one call. Constant-initialised and never
// destroyed (a std::mutex has nothing to destroy), so a read at exit finds them.
constexpr std::size_t kStoreLocks = 64;
std::mutex g_storeLocks[kStoreLocks];

std::mutex& StoreLockOf(const DOMNode* node) {
    // Fibonacci hashing of the address: nodes lie a few dozen bytes apart.
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
    return g_storeLocks[(address * 0x9E3779B97F4A7C15ULL) >> 58];
}
static_assert(kStoreLocks == 64, "the hash keeps 6 bits");

}  // namespace

std::u16string_view CharacterData(const DOMNode* node) {
    const XMLCh* units;
    std::size_t length;
    {
        std::lock_guard<std::mutex> lock(StoreLockOf(node));
        units = node->getNodeValue();
        if (node->getNodeType() == DOMNode::PROCESSING_INSTRUCTION_NODE) {
            // not a DOMCharacterData: measured up to the zero, under the lock
            length = units == nullptr ? 0 : std::char_traits<char16_t>::length(units);
        } else {
            length = static_cast<const xercesc::DOMCharacterData*>(node)->getLength();
        }
    }
    return units == nullptr ? std::u16string_view() : std::u16string_view(units, length);
}

std::u16string_view AttributeValue(const DOMNode* attribute, std::u16string& gathered) {
    const DOMNode* first = attribute->getFirstChild();
    if (first == nullptr) {
        return std::u16string_view();
    }
    if (first->getNextSibling() == nullptr && first->getNodeType() == DOMNode::TEXT_NODE) {
        return CharacterData(first);  // the attributes a parser or setAttribute makes
    }
    gathered.clear();
    std::vector<const DOMNode*> pending;
    for (const DOMNode* c = attribute->getLastChild(); c != nullptr; c = c->getPreviousSibling()) {
        pending.push_back(c);
    }
    while (!pending.empty()) {
        const DOMNode* current = pending.back();
        pending.pop_back();
        if (current->getNodeType() == DOMNode::TEXT_NODE) {
            gathered += CharacterData(current);
        } else if (current->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE) {
            for (const DOMNode* c = current->getLastChild(); c != nullptr; c = c->getPreviousSibling()) {
                pending.push_back(c);
            }
        }
    }
    return gathered;
}

}  // namespace altova::detail
