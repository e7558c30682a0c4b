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
// Either runs on its own: the call returns once it is started. A program that
// cannot be started is told to the user at once; an opener that fails (no
// application for the document's type) is told from the message loop, once
// it has ended.
void OuvreDocument(const std::string& path, bool pdf);
