#include "wyqmisc/wyqmisc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace wyq::misc {
namespace {
std::vector<Statement>& statements() {
  static std::vector<Statement> s;
  return s;
}
}  // namespace

const std::vector<Statement>& Statements() { return statements(); }
void ClearStatements() { statements().clear(); }

}  // namespace wyq::misc

int WYQ_STATEMENT(const std::string& text, int kind, const std::string& title) {
  wyq::misc::statements().push_back({text, kind, title});
  return 1;
}

namespace KLB {

std::string montant2str(double amount, const char*, int) {
  if (!std::isfinite(amount)) return "0";
  const long long cents = std::llround(std::fabs(amount) * 100.0);
  const std::string units = std::to_string(cents / 100);
  std::string text;
  for (size_t i = 0; i < units.size(); ++i) {
    if (i > 0 && (units.size() - i) % 3 == 0) text += ' ';
    text += units[i];
  }
  if (cents % 100 != 0) {
    char decimals[4];
    std::snprintf(decimals, sizeof decimals, "%02lld", cents % 100);
    text += ',';
    text += decimals;
  }
  return (amount < 0 && cents != 0 ? "-" : "") + text;
}

}  // namespace KLB
