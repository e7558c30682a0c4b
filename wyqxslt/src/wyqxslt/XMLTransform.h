// Migration of an XML text between schema versions by a chain of XSL
// stylesheets kept in one folder.
#pragma once

#include <string>

// A transform step: the transformed text, or the empty text on failure.
typedef std::string (*TransformateurXSL)(const std::string& xml, const std::string& xslPath);

// Migrates xmlIn from versionSrc to versionDst with the stylesheets of xslDir
// (relative folders are taken from the working directory). True with the
// migrated text in xmlOut; false with xmlOut left as it was, the reason
// logged: no chain of stylesheets, a step that failed, and also a folder
// that cannot be read (no descriptor left, the working folder removed) or
// memory running out. Throws only what a step that the host registered
// throws, as it threw it. Any number of threads may migrate at once, with
// the same folder or different ones.
bool XMLTransform(const std::string& xmlIn, const std::string& versionSrc, std::string& xmlOut,
                  const std::string& versionDst, const std::string& xslDir);

// Replaces the transform step used by every later migration, on every thread
// (a step already running finishes with the one it began with); nullptr puts
// the default step (the WyqDotNet library) back.
void registerXSLTransformer(TransformateurXSL transformateur);
