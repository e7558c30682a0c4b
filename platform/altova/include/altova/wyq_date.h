// The suite's build of the kit: a schema date as the suite's date class.
#pragma once

#include "altova/schema_types.h"
#include "wyq/date.h"

namespace altova {

// The day of a schema date (year, month and day as written; a time zone
// does not move it); the null date for a null or empty value.
wyq::Date xmlDate2wyqDate(const CSchemaDate& date);

}  // namespace altova
