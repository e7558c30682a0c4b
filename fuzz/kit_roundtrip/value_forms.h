// What a text reads as in each value form of the data-binding kit and of the
// schema's simple types, worked out here from the forms as they are stated,
// apart from the kit's own readers and printers: the value's text form (and
// the double a number holds, and the parts a calendar value holds), or the
// refusal the text must meet.
#pragma once

#include <cstdint>
#include <string>

namespace kitfuzz {

// The parts of a calendar value.
struct Moment {
  int year = 0;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  double second = 0.0;
  bool hasZone = false;
  int zoneMinutes = 0;
};

// What building a value gives: a refusal with its text, or the value's text
// form, with the double of a number or the parts of a calendar value.
struct Outcome {
  bool refused = false;
  std::string message;
  std::string text;
  bool hasNumber = false;
  double number = 0.0;
  bool hasMoment = false;
  Moment moment;
};

Outcome Refusal(const std::string& message);
bool SameOutcome(const Outcome& a, const Outcome& b);
std::string Describe(const Outcome& outcome);

// The kit's value forms, by the kit's type codes where it has them.
enum class Form {
  String,
  Boolean,
  Int32,
  Int64,
  Double,   // code 10: two fraction digits
  Decimal,  // code 11: about fifteen significant digits
  Base64,
  Time,
  Day,
  Month,
  MonthDay,
  Year,
  YearMonth,
  Date,
  DateTime,
};

// A value of the form built from a C string (the text up to its first NUL).
Outcome ReadForm(Form form, const char* text);

// The decimal reading shared by codes 10 and 11 and the schema's decimal
// types: blanks, a sign, digits, "." or "," and digits; the first other
// character ends the number; no digits reads 0; beyond a double's range the
// largest double of the sign, too close to zero the zero of the sign.
double ReadDecimalNumber(const char* text);

// The text forms of a double: fixed notation with exactly so many fraction
// digits (printf's "%.*f"), and the kit's decimal form. An infinity or a NaN
// has none: "Out of range!".
Outcome PrintFixed(double value, int fractionDigits);
Outcome PrintDecimal(double value);

// The schema's simple types and enumerations, by class name, built from a C
// string with the validation switch as given. kitWord is the kit value the
// type rests on; values is the enumeration's table (null for a simple type).
Outcome ReadSchemaType(const std::string& name, const std::string& kitWord, const char* const* values,
                       int valueCount, bool validating, const char* text);

}  // namespace kitfuzz
