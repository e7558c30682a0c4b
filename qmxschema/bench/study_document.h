// A large QMX study document for the benchmark, written as text from the
// schema description: one study with the given numbers of persons, stocks,
// flows and tax declarations, each filled a few levels deep.
#pragma once

#include <string>

namespace qmxbench {

struct StudyShape {
    int persons = 2000;
    int stocks = 2000;
    int flows = 2000;
    int declarations = 1000;
    // Levels of optional members filled below each person, stock, flow or
    // declaration (required members are always written).
    int detail = 3;
};

// ISO-8859-1 text with root "qmx".
std::string MakeStudyDocument(const StudyShape& shape);

}  // namespace qmxbench
