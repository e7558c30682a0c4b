// The XSL transformer library, loaded by name ("WyqDotNet") and called
// through these two C entry points.
#pragma once

extern "C" {

// Applies the stylesheet at xslPath to the XML text. Returns a NUL-terminated
// text owned by the library until C_FreeBuffer, or nullptr on any failure
// (unreadable input or stylesheet, stylesheet error, refused access, empty
// result). Stylesheets may read files of their own folder only, and may not
// write files, create folders or use the network.
char* C_XSLTransform(const char* xml, const char* xslPath);

// Frees a text returned by C_XSLTransform; nullptr is ignored.
void C_FreeBuffer(char* buffer);

}
