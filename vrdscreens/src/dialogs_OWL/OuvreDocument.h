// Placing a window in the middle of the screen, and opening a document that
// an export has just written.
#pragma once

#include <string>

#include "owl/controls.h"

// Centres `window` on the screen (nothing for null); keeps its size, Z order
// and activation.
void CentreFenetre(OWL::TWindowEx* window);

// Opens the written document with the configured program (the PDF reader for
// a PDF, the word-processing program for an RTF) or, without one, with the
// desktop's opener (xdg-open, found in PATH), the path given as one argument.
// The configured program runs on its own; the opener is waited for, as it
// ends once it has handed the document over. A program that cannot be
// started, or an opener that fails (no application for the document's type),
// is told to the user.
void OuvreDocument(const std::string& path, bool pdf);
