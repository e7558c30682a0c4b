// Plain values out of the binding's value objects and nodes.
#pragma once

#include <cstdint>
#include <string>

#include "qmxbridge/QmxClasses.h"

namespace qmxbridge {

// The number a value holds; 0 for a value without a number.
inline double NombreDe(const altova::CSchemaType& value) {
  const altova::CSchemaTypeNumber* number = value.GetNumberInterface();
  return number != nullptr && !value.IsNullOrEmpty() ? number->ToDouble() : 0.0;
}

// The text content of the element a wrapper designates.
inline std::string TexteDe(const altova::CNode& node) {
  return altova::CNode::GetNodeTextValue(node.GetDOMNode());
}

// The number a text starts with, read as the C runtime's atof reads it in
// the C locale, whatever the process locale: blanks, a sign, decimal digits
// with "." and an exponent, "inf", "infinity" and "nan", or a hexadecimal
// number ("0x1.8p3"); beyond a double's range ±inf; 0 when the text does not
// start with a number ("+-5", "", "abc").
double LireDecimal(const std::string& text);

// Equal without regard to the case of ASCII letters.
bool EgalSansCasse(const std::string& a, const std::string& b);

}  // namespace qmxbridge
