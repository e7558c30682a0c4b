// Plain values out of the binding's value objects and nodes.
#pragma once

#include <cstdint>
#include <string>

#include "qmxbridge/QmxClasses.h"

namespace qmxbridge {

// Stores the number a value holds in `number`; false, `number` untouched,
// for a value that holds none (null, or an empty element or attribute).
inline bool LireNombre(const altova::CSchemaType& value, double& number) {
  const altova::CSchemaTypeNumber* held = value.GetNumberInterface();
  if (held == nullptr || value.IsNullOrEmpty()) return false;
  number = held->ToDouble();
  return true;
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
