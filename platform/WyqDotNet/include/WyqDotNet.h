// The XSL transformer library, loaded by name ("WyqDotNet") and called
// through these C entry points. Any number of threads may transform at once.
#pragma once

extern "C" {

// Applies the stylesheet at xslPath to the XML text. Returns a NUL-terminated
// text owned by the library until C_FreeBuffer, or nullptr on any failure
// (unreadable input or stylesheet, stylesheet error, refused access, empty
// result, a result its output encoding cannot carry); C_LastError then tells
// why.
//
// The result is written in the encoding the stylesheet's xsl:output names,
// else the one the input declares, else UTF-8; UTF-8, US-ASCII, ISO-8859-1
// and Windows-1252 only. A character that encoding lacks is written as a
// character reference in texts, attribute values and CDATA sections (the
// section is closed around it), and as "?" in a comment (with a WARN on
// "tessaly.qmx.transform"); in a name, a processing instruction, the
// DOCTYPE, a text written without escaping or a text output it fails the
// transformation.
//
// The input is read without external entities or DTDs. Refused before it is
// parsed, as the binding kit refuses them: a DOCTYPE whose internal subset
// declares anything (entities, attributes, elements, notations, a parameter
// entity reference; a bare DOCTYPE, an external identifier, never fetched,
// and comments and processing instructions are accepted), and an element of
// more than 1 000 attributes; refused by the parser, at its first fault, a
// document that is not well formed or is nested more than 256 levels deep.
// Stylesheets may read files of their own folder only, and may not write
// files, create folders or use the network.
char* C_XSLTransform(const char* xml, const char* xslPath);

// Frees a text returned by C_XSLTransform; nullptr is ignored.
void C_FreeBuffer(char* buffer);

// Why the calling thread's last C_XSLTransform returned nullptr (a Windows-1252
// text), or "" after a success. Valid until the thread's next call.
const char* C_LastError(void);

}
