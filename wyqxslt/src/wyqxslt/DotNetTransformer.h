// The default transform step: the outside library WyqDotNet, loaded by name
// for each step, applies the stylesheet.
#pragma once

#include <string>

// The transformed text, or the empty text when the library, its entry points
// or the transformation fail.
std::string XSLTransformerDotNet(const std::string& xml, const std::string& xslPath);
