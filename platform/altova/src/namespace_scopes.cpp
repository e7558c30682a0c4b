/*
 * Keeps a stack of uris for each prefix and, for each open element, the list of prefixes it bound,
 * so closing an element uncovers the outer bindings. Declared must come after Open and before
 * Element, which settles conflicts with the carried declarations; Attribute comes last, since it
 * must respect the prefix Element took. New declarations gather in m_pending until Written clears
 * them; Open does not.
 */
#include "namespace_scopes.h"

#include <algorithm>
#include <string>

namespace altova::detail {
namespace {

const std::u16string kXmlPrefix = u"xml";

}  // namespace

void NamespaceScopes::Open() {
    m_scopes.emplace_back();
    m_overridden.clear();
    m_elementPrefix = View();
}

void NamespaceScopes::Declared(View prefix, View uri) { Bind(prefix, uri); }

void NamespaceScopes::Element(View prefix, View uri) {
    m_elementPrefix = prefix;
    if (prefix == kXmlPrefix) {
        return;
    }
    if (BoundHere(prefix)) {
        std::u16string& declared = m_bindings.find(prefix)->second.back();
        // Changed in place, not bound again, so Close still pops one uri for it. With p declared
        // as A and the element in B, p becomes B and B is queued for writing.
        if (declared != uri) {
            declared.assign(uri);
            m_overridden.emplace_back(prefix);
            m_pending.emplace_back(prefix, uri);
        }
        return;
    }
    const std::u16string* current = Bound(prefix);
    if (current != nullptr ? *current == uri : uri.empty()) {
        return;  // already in scope, or nothing to undeclare
    }
    Declare(prefix, uri);
}

const std::u16string& NamespaceScopes::Attribute(View prefix, View uri) {
    if (uri == kXmlUri) {
        return kXmlPrefix;
    }
    // The element's prefix counts as taken even when inherited or unbound: redeclaring it here
    // would move the element to another namespace.
    const bool here = BoundHere(prefix) || prefix == m_elementPrefix;
    if (!prefix.empty()) {
        const std::u16string* current = Bound(prefix);
        if (current != nullptr && *current == uri) {
            // kept for uri on this element: a later attribute cannot take it over
            return here ? m_bindings.find(prefix)->first : Bind(prefix, uri);
        }
        if (!here) {
            return Declare(prefix, uri);
        }
    }
    // Without a prefix (it would put the attribute in no namespace), or with
    // one this element already binds to another namespace.
    for (const auto& [candidate, uris] : m_bindings) {
        // Close leaves emptied lists in the map, so back() needs the emptiness check.
        if (!candidate.empty() && !uris.empty() && uris.back() == uri) {
            return BoundHere(candidate) ? candidate : Bind(candidate, uri);
        }
    }
    for (int n = 1;; ++n) {
        const std::string digits = std::to_string(n);
        std::u16string candidate = u"ns";
        candidate.append(digits.begin(), digits.end());
        // An element in no namespace may use an unbound ns1, which Bound alone would report as
        // free.
        if (Bound(candidate) == nullptr && candidate != m_elementPrefix) {
            return Declare(candidate, uri);
        }
    }
}

bool NamespaceScopes::Overridden(View prefix) const {
    return std::find(m_overridden.begin(), m_overridden.end(), prefix) != m_overridden.end();
}

void NamespaceScopes::Close() {
    for (const std::u16string& prefix : m_scopes.back()) {
        m_bindings.find(prefix)->second.pop_back();
    }
    m_scopes.pop_back();
}

const std::u16string* NamespaceScopes::Bound(View prefix) const {
    auto found = m_bindings.find(prefix);
    return found == m_bindings.end() || found->second.empty() ? nullptr : &found->second.back();
}

bool NamespaceScopes::BoundHere(View prefix) const {
    const std::vector<std::u16string>& here = m_scopes.back();
    return std::find(here.begin(), here.end(), prefix) != here.end();
}

const std::u16string& NamespaceScopes::Bind(View prefix, View uri) {
    // Entries are never erased and map nodes do not move, so the returned prefix stays valid after
    // Close.
    auto found = m_bindings.find(prefix);
    if (found == m_bindings.end()) {
        found = m_bindings.emplace(std::u16string(prefix), std::vector<std::u16string>()).first;
    }
    found->second.emplace_back(uri);
    m_scopes.back().emplace_back(prefix);
    return found->first;
}

const std::u16string& NamespaceScopes::Declare(View prefix, View uri) {
    m_pending.emplace_back(prefix, uri);
    return Bind(prefix, uri);
}

}  // namespace altova::detail
