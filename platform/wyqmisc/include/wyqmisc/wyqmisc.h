// Miscellaneous services of the suite: user statements (message boxes) and
// amount texts.
#pragma once

#include <string>
#include <vector>

// A message shown to the user: kind 0 information, 1 warning, 2 error.
int WYQ_STATEMENT(const std::string& text, int kind, const std::string& title);

namespace wyq::misc {

struct Statement {
  std::string text;
  int kind;
  std::string title;
};

// Headless: statements are recorded instead of shown.
const std::vector<Statement>& Statements();
void ClearStatements();

}  // namespace wyq::misc

namespace KLB {

// An amount in the suite's usual form: thousands separated by a space,
// decimals after a comma only when there are any ("10 084", "1 234,56").
// `format` and `option` are accepted for the callers' sake.
std::string montant2str(double amount, const char* format, int option);

}  // namespace KLB
