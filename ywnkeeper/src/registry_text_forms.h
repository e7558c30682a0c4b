// The two escaped forms of the registry's text, for the names and values the
// plain lines cannot carry.
//
// A plain line carries a name from the byte after its "<" up to its first
// blank, and a value up to its first "<". A name that would not come back so
// is written as the attribute Nom="..." of an element named Cle, with XML
// character references and entities: an empty name, one holding a blank, a
// "/" (the reader would take it for a closing tag, or the name for a path)
// or a "<" (where the reader looks for the next tag), and the first child
// of a modifiable key written without a default line when its line would
// read as that default line (a name beginning "ValeurDefaut>"). Any other
// byte, ">", a double quote or a control character included, is written as
// it is. A value holding "<" is written as CDATA sections. A file written
// before these forms existed never holds either where the reader looks for
// them (after a name's first blank there always came Type=, and a value
// that began with "<" did not come back), so such files read as they always
// did.
#pragma once

#include <string>
#include <string_view>

namespace ywn {

// An ASCII decimal digit, whatever the locale.
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The element name written before the attribute that holds the real name.
constexpr std::string_view kNamedElement = "Cle";
constexpr std::string_view kNameAttribute = "Nom=\"";
constexpr std::string_view kSectionStart = "<![CDATA[";
constexpr std::string_view kSectionEnd = "]]>";
// The line of the default value, which the reader looks for after the flag.
constexpr std::string_view kDefaultTag = "ValeurDefaut";

// Whether the plain line would not carry `name` back.
bool NeedsNameAttribute(std::string_view name);
// Whether the plain opening line of `name` reads as the tag <tag>: its text
// up to the first ">" is that tag, ignoring case.
bool ReadsAsTag(std::string_view name, std::string_view tag);
// Appends `name` as the text of the attribute (without its quotes).
void AppendNameAttribute(std::string& out, std::string_view name);
// The name an attribute's text stands for; false when it holds a NUL byte,
// an "&" that starts no entity or reference, or a reference to no byte (0,
// or above 255).
bool DecodeNameAttribute(std::string_view attribute, std::string& name);

// Whether the plain line would not carry `value` back.
inline bool NeedsSections(std::string_view value) { return value.find('<') != std::string_view::npos; }
// Appends `value` as CDATA sections ("]]>" split across two of them).
void AppendSections(std::string& out, std::string_view value);

}  // namespace ywn
