// Calls into the calendar of an installed suite.
#include <cstdio>
#include <cstring>

#include "vlqcalendar/vlqcalendar.h"

int main() {
  char text[11];
  if (std::strcmp(DateLToChaine_RET(20240229, text), "29/02/2024") != 0) return 1;
  std::puts("installed calendar answers");
  return 0;
}
