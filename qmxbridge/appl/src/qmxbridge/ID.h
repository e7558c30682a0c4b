// An element id of a QMX study with its running number.
#pragma once

#include <cstdint>
#include <string>

class ID {
 public:
  ID() = default;
  ID(const std::string& text, int32_t number) : texte(text), numero(number) {}
  ID(const ID&) = default;
  ID& operator=(const ID&) = default;

  std::string texte;
  int32_t numero = 0;
};
