/*
 * Turns a schema date into a wyq::Date without its zone, default-constructed when null or empty.
 */
#include "altova/wyq_date.h"

namespace altova {

wyq::Date xmlDate2wyqDate(const CSchemaDate& date) {
    if (date.IsNullOrEmpty()) {
        return wyq::Date();
    }
    const CalendarParts& parts = date.GetParts();
    return wyq::Date(parts.year, parts.month, parts.day, false);
}

}  // namespace altova
