#include "wyqmisc/wyqmisc.h"

#include "decimal_value.h"
#include "wyq/system_text.h"

#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace wyq::misc {
namespace {
// The statements and questions kept for the tests that read them: the
// latest only, so that a process showing message boxes for ever keeps no
// more than kKept of each (once kKept are kept, the older half goes).
constexpr size_t kKept = 512;
template <typename T>
void keep(std::vector<T>& record, T entry) {
  if (record.size() >= kKept) record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(kKept / 2));
  record.push_back(std::move(entry));
}

size_t& statements_shown() {
  static size_t shown = 0;
  return shown;
}
std::vector<Statement>& statements() {
  // Never destroyed, as the questions and answers: a host's objects may tell
  // the user at the program's exit.
  static auto* const s = new std::vector<Statement>;
  return *s;
}

std::vector<Question>& questions() {
  static auto* const q = new std::vector<Question>;
  return *q;
}
std::deque<int>& answers() {
  static auto* const a = new std::deque<int>;
  return *a;
}
}  // namespace

const std::vector<Statement>& Statements() { return statements(); }
size_t StatementsShown() { return statements_shown(); }
void ClearStatements() {
  statements().clear();
  statements_shown() = 0;
}

const std::vector<Question>& Questions() { return questions(); }
void ClearQuestions() { questions().clear(); }
void SetAnswers(std::vector<int> a) { answers().assign(a.begin(), a.end()); }

}  // namespace wyq::misc

int WYQ_STATEMENT(const std::string& text, int kind, const std::string& title) {
  wyq::misc::keep(wyq::misc::statements(), {text, kind, title});
  ++wyq::misc::statements_shown();
  return 1;
}

int WYQ_YESQUESTION(const std::string& text, const std::string& title, int flags) {
  wyq::misc::keep(wyq::misc::questions(), {text, title, flags});
  std::deque<int>& queue = wyq::misc::answers();
  if (queue.empty()) return kReponseOui;
  const int answer = queue.front();
  queue.pop_front();
  return answer;
}

namespace KLB {

namespace {

// Digits with a space between groups of three, from the right.
std::string grouped(const std::string& digits) {
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ' ';
    text += digits[i];
  }
  return text;
}

// Past this, an amount has no cents (any double above 2^53 is whole) and is
// shown by its shortest digits.
constexpr double kWholeAmounts = 9e16;

// The digits of a whole amount of at least kWholeAmounts: its shortest
// digits, followed by the zeros its size gives them.
std::string wholeDigits(double amount) {
  const DecimalValue value = DecimalValueOf(std::fabs(amount));
  return value.digits + std::string(static_cast<size_t>(value.exponent) + 1 - value.digits.size(), '0');
}

// The amount in cents, as decimal digits, from its decimal value (the
// shortest digits that read back as the double, what the user typed or the
// computation gave: 2.675 is shown "2,68", as KLB::Arrondi rounds it), halves
// away from zero. Made on the digits, never by a product by 100 in doubles,
// which rounds first (false cents from about 3.6e14). `value` is below
// kWholeAmounts in magnitude.
std::string centsDigits(const DecimalValue& value) {
  if (value.digits == "0") return "0";
  // Digits at the places 10^-2 and above.
  const int kept = value.exponent + 3;
  if (kept <= 0) return kept == 0 && value.digits[0] >= '5' ? "1" : "0";
  const size_t count = static_cast<size_t>(kept);
  std::string cents = value.digits.substr(0, count);
  cents.resize(count, '0');
  if (count < value.digits.size() && value.digits[count] >= '5') {
    size_t i = cents.size();
    while (i > 0 && cents[i - 1] == '9') cents[--i] = '0';
    if (i == 0) {
      cents.insert(cents.begin(), '1');
    } else {
      ++cents[i - 1];
    }
  }
  return cents;
}

}  // namespace

std::string montant2str(double amount, const char*, int) {
  if (std::isnan(amount)) return "indéfini";
  if (std::isinf(amount)) return amount < 0 ? "-infini" : "infini";
  if (std::fabs(amount) >= kWholeAmounts) return (amount < 0 ? "-" : "") + grouped(wholeDigits(amount));
  std::string cents = centsDigits(DecimalValueOf(std::fabs(amount)));
  if (cents.size() < 3) cents.insert(0, 3 - cents.size(), '0');
  std::string text = grouped(cents.substr(0, cents.size() - 2));
  const std::string decimals = cents.substr(cents.size() - 2);
  if (decimals != "00") text += ',' + decimals;
  const bool zero = cents.find_first_not_of('0') == std::string::npos;
  return (amount < 0 && !zero ? "-" : "") + text;
}

namespace {

// `size` bytes from the kernel's random source.
void randomBytes(unsigned char* out, size_t size) {
  while (size > 0) {
    const ssize_t n = getrandom(out, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(std::string("getrandom: ") + wyq::system::Reason(errno));
    out += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace

std::string GenerateStringGUID() {
  unsigned char b[16];
  randomBytes(b, sizeof b);
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4: random
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  char text[40];
  std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0],
                b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

namespace {
size_t fileStart(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? 0 : cut + 1;
}
// Position of the extension's dot in the file part, npos when none.
size_t extensionDot(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  return dot == std::string::npos || dot < fileStart(path) ? std::string::npos : dot;
}
}  // namespace

bool path_file_exists(const std::string& path) {
  struct stat info{};
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

std::string get_filename(const std::string& path) { return path.substr(fileStart(path)); }

std::string get_extension(const std::string& path) {
  const size_t dot = extensionDot(path);
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string path_remove_extension(const std::string& path) {
  const size_t dot = extensionDot(path);
  return dot == std::string::npos ? path : path.substr(0, dot);
}

bool compare_nocase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace KLB

namespace KLB {

std::string get_path(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string get_sys_tmp_dir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string get_user_documents_dir() {
  // An absolute folder other than the root, without its final separators.
  auto usable = [](const char* value) -> std::string {
    std::string folder = value != nullptr ? value : "";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder.size() > 1 && folder[0] == '/' ? folder : std::string();
  };
  for (const char* variable : {"XDG_DOCUMENTS_DIR", "HOME"}) {
    const std::string folder = usable(std::getenv(variable));
    if (!folder.empty()) return folder;
  }
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    const std::string folder = usable(found->pw_dir);
    if (!folder.empty()) return folder;
  }
  return ".";
}

bool create_full_path(const std::string& path) {
  std::string built;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/' || path[i] == '\\') {
      if (!built.empty()) mkdir(built.c_str(), 0777);
      if (i < path.size()) built += '/';
    } else {
      built += path[i];
    }
  }
  struct stat info{};
  return !built.empty() && stat(built.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace KLB
