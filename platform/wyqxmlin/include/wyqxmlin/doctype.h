// What the DOCTYPE of an XML text from outside declares, found before any
// parser reads it. No document of the suite carries a DTD, and what an
// internal subset may declare costs far more than its text shows (entities
// that expand, attribute defaults added to every element of their name), so
// the readers refuse any declaration: a bare DOCTYPE, one with an external
// identifier (which no reader fetches), and an internal subset of comments,
// processing instructions and blanks only are all they accept.
//
// The look reads bytes: the text is in an encoding the encoding decision has
// accepted, where markup is ASCII.
#pragma once

#include <cstddef>
#include <string_view>

namespace wyq::xmlin {

// The first thing the internal subset declares.
enum class Declared {
    Nothing,     // no internal subset, or one of comments, processing instructions and blanks
    Entities,    // <!ENTITY
    Attributes,  // <!ATTLIST (attribute defaults among them)
    Elements,    // <!ELEMENT
    Notations,   // <!NOTATION
    Markup,      // anything else: a parameter entity reference, a stray character
};

struct DoctypeLook {
    Declared declared = Declared::Nothing;
    // Nothing declared: just past the DOCTYPE's closing '>' (the end of the
    // text when it is not closed), where the caller goes on reading. Else the
    // offset of the declaration.
    std::size_t end = 0;
};

// Whether "<!DOCTYPE" starts at offset at of text.
bool StartsDoctype(std::string_view text, std::size_t at);

// The DOCTYPE that starts at offset at of text (StartsDoctype holds there):
// <!DOCTYPE name [external identifier] [internal subset]>. Quoted literals
// and the comments and processing instructions of the subset are skipped
// whole, whatever brackets they hold. Linear in the DOCTYPE's length.
DoctypeLook LookAtDoctype(std::string_view text, std::size_t at);

}  // namespace wyq::xmlin
