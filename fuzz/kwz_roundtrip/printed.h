// Catching what a call prints on the process's standard output.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/fuzz_target.h"

namespace kwzfuzz {

template <typename Call>
std::string Printed(Call call) {
  // Text already buffered must reach the real output first, or it would land in the caught file.
  std::fflush(stdout);
  std::FILE* caught = std::tmpfile();
  if (caught == nullptr) fuzz::Fail("no temporary file to catch the output in");
  const int saved = dup(1);
  if (saved < 0 || dup2(fileno(caught), 1) < 0) fuzz::Fail("cannot catch the output");
  call();
  // Flushed while descriptor 1 still leads to the file; after the restore, buffered text would go
  // to the real output.
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::string text;
  std::rewind(caught);
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, caught)) > 0;) text.append(chunk, n);
  std::fclose(caught);
  return text;
}

}  // namespace kwzfuzz
