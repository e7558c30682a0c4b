/*
 * Adds up nesting depth and a cost per start tag: Element refuses on depth or attributes at once,
 * Work on the total against a budget that grows with the document's size.
 */
#include "document_limits.h"

namespace altova::detail {

std::string LimitCount::Element(bool empty, int attributes) {
    if (!empty && ++m_depth > kMaxDepth) {
        return "elements are nested deeper than " + std::to_string(kMaxDepth) + " levels";
    }
    if (attributes > kMaxAttributesPerElement) {
        return "an element has more than " + std::to_string(kMaxAttributesPerElement) + " attributes";
    }
    // An empty root leaves the depth at 0 and counts as 1; a start tag reaching depth 3 with 2
    // attributes adds 3 * 3 = 9.
    m_work += static_cast<unsigned long long>(m_depth < 1 ? 1 : m_depth) *
              static_cast<unsigned long long>(1 + attributes);
    return {};
}

std::string LimitCount::Work(std::size_t size) const {
    unsigned long long budget =
        kNestingWorkBase + kNestingWorkPerByte * static_cast<unsigned long long>(size);
    if (m_namespaces && m_work > budget) {
        return "elements are nested too deeply for the size of the document";
    }
    return {};
}

bool UsesNamespaces(std::u16string_view name) {
    return name.find(u':') != std::u16string_view::npos ||
           name.find(u"xmlns") != std::u16string_view::npos;
}

}  // namespace altova::detail
