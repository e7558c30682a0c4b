#include "wyqmisc/wyqmisc.h"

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
  static std::vector<Statement> s;
  return s;
}

std::vector<Question>& questions() {
  static std::vector<Question> q;
  return q;
}
std::deque<int>& answers() {
  static std::deque<int> a;
  return a;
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
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, std::fabs(amount), std::chars_format::scientific);
  const std::string scientific(text, result.ptr);
  const size_t e = scientific.find('e');
  std::string digits;
  for (size_t i = 0; i < e; ++i) {
    if (scientific[i] != '.') digits += scientific[i];
  }
  const size_t exponent = static_cast<size_t>(std::atoi(scientific.c_str() + e + 1));
  return digits + std::string(exponent + 1 - digits.size(), '0');
}

// The cents of an amount below kWholeAmounts in magnitude, from its exact
// binary value, halves away from zero. The product by 100 in doubles would
// round first (from about 9e13 on, and at some halves below): the value is
// taken apart instead, mantissa * 2^shift, and the product made in integers
// (the mantissa has 53 bits, 100 takes 7 more).
uint64_t exactCents(double magnitude) {
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);  // in [0.5, 1), or 0
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const int shift = exponent - 53;
  if (shift >= 0) return (mantissa << shift) * 100;  // whole: below 2^57, its cents below 2^64
  const uint64_t product = mantissa * 100;            // below 2^60
  const int right = -shift;
  if (right > 60) return 0;  // below half a cent
  const uint64_t cents = product >> right;
  const uint64_t rest = product & ((uint64_t{1} << right) - 1);
  return rest >= (uint64_t{1} << (right - 1)) ? cents + 1 : cents;
}

}  // namespace

std::string montant2str(double amount, const char*, int) {
  if (std::isnan(amount)) return "indéfini";
  if (std::isinf(amount)) return amount < 0 ? "-infini" : "infini";
  if (std::fabs(amount) >= kWholeAmounts) return (amount < 0 ? "-" : "") + grouped(wholeDigits(amount));
  const uint64_t cents = exactCents(std::fabs(amount));
  std::string text = grouped(std::to_string(cents / 100));
  if (cents % 100 != 0) {
    char decimals[4];
    std::snprintf(decimals, sizeof decimals, "%02u", static_cast<unsigned>(cents % 100));
    text += ',';
    text += decimals;
  }
  return (amount < 0 && cents != 0 ? "-" : "") + text;
}

namespace {

// `size` bytes from the kernel's random source.
void randomBytes(unsigned char* out, size_t size) {
  while (size > 0) {
    const ssize_t n = getrandom(out, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(std::string("getrandom: ") + std::strerror(errno));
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
