// The namespace declarations the writer puts on each element, so that every
// element and attribute reads back in the namespace it has in the tree
// (internal).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace altova::detail {

// The namespace the xml prefix is bound to.
constexpr std::u16string_view kXmlUri = u"http://www.w3.org/XML/1998/namespace";

class NamespaceScopes {
public:
    using View = std::u16string_view;

    // Opens the scope of the next element written.
    void Open();
    // A declaration the element carries as an xmlns attribute (prefix empty
    // for the default namespace).
    void Declared(View prefix, View uri);
    // The element's name is in uri under prefix (texts that outlive the
    // element's start tag): declared on it unless that is in scope. A
    // declaration the element carries for the same prefix and another
    // namespace gives way (Overridden).
    void Element(View prefix, View uri);
    // The prefix an attribute in uri (not the xmlns namespace) is written
    // with: its own when that can name uri on this element, else a prefix in
    // scope for uri, else the first free of ns1, ns2... An attribute in no
    // namespace needs none (an attribute never takes the default namespace).
    const std::u16string& Attribute(View prefix, View uri);
    // Whether the element's xmlns attribute for prefix is left out.
    bool Overridden(View prefix) const;
    // The declarations to write on the element, then forgotten.
    const std::vector<std::pair<std::u16string, std::u16string>>& Pending() const { return m_pending; }
    void Written() { m_pending.clear(); }
    // Closes the innermost element's scope.
    void Close();

private:
    const std::u16string* Bound(View prefix) const;
    bool BoundHere(View prefix) const;
    // prefix -> uri for the open element; gives the stored prefix.
    const std::u16string& Bind(View prefix, View uri);
    const std::u16string& Declare(View prefix, View uri);

    std::map<std::u16string, std::vector<std::u16string>, std::less<>> m_bindings;  // prefix -> uris, innermost last
    std::vector<std::vector<std::u16string>> m_scopes;  // prefixes bound per open element
    std::vector<std::pair<std::u16string, std::u16string>> m_pending;
    std::vector<std::u16string> m_overridden;  // of the element being written
    View m_elementPrefix;                      // of the element being written (the tree's text)
};

}  // namespace altova::detail
