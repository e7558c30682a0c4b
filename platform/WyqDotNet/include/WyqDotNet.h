// The XSL transformer library, loaded by name ("WyqDotNet") and called
// through these C entry points. Any number of threads may transform at once.
#pragma once

extern "C" {

// Applies the stylesheet at xslPath to the XML text. Returns a NUL-terminated
// text owned by the library until C_FreeBuffer, or nullptr on any failure
// (unreadable input or stylesheet, stylesheet error, refused access, empty
// result); C_LastError then tells why.
//
// The input is read without external entities or DTDs; a DOCTYPE that
// declares entities is refused (a bare DOCTYPE is accepted), and so is a
// document nested more than 256 levels deep or with an element of more than
// 1 000 attributes. Stylesheets may read files of
// their own folder only, and may not write files, create folders or use the
// network.
char* C_XSLTransform(const char* xml, const char* xslPath);

// Frees a text returned by C_XSLTransform; nullptr is ignored.
void C_FreeBuffer(char* buffer);

// Why the calling thread's last C_XSLTransform returned nullptr (a Windows-1252
// text), or "" after a success. Valid until the thread's next call.
const char* C_LastError(void);

}
