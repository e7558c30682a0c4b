// A program that stands for a document reader, a word processor or the
// desktop's opener while the tests run: it writes the arguments it was
// started with, its own name first, one a line, into the file that
// RECORDING_OPENER_FILE names, and ends. The lines are written aside and
// renamed into place, so that a reader never sees half of them.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  const char* target = std::getenv("RECORDING_OPENER_FILE");
  if (target == nullptr || *target == '\0') return 2;
  const std::string aside = std::string(target) + ".part";
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < argc; ++i) out << argv[i] << '\n';
    out.close();
    if (!out) return 1;
  }
  return std::rename(aside.c_str(), target) == 0 ? 0 : 1;
}
