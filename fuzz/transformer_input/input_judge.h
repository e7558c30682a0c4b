// What the migration of a text from outside through the shipped stylesheets
// must answer, judged apart from the transformer: by the documented rules on
// its input (the encodings taken, no declaration in a document type, at most
// 1000 attributes on an element, a result whose names ISO-8859-1 can carry)
// and by libxml2's own reading of well-formedness.
#pragma once

#include <string>

namespace fuzz::xslt {

enum class Verdict { MustMigrate, MustRefuse, Either };

struct Judgement {
  Verdict verdict = Verdict::Either;
  std::string why;
};

// `text` as the transformer receives it (up to its first NUL).
Judgement Judge(const std::string& text);

// For a migrated text, true when it is what the two upgrades make of the
// input: the same elements in the same order, a root "qmx"'s version "2.4",
// and the "identifiant" of persons, stocks and flows become their "id".
// `why` tells the first difference.
bool MigratedFrom(const std::string& input, const std::string& output, std::string& why);

}  // namespace fuzz::xslt
