// An element id of a QMX study with its running number.
#pragma once

#include <cstdint>
#include <string>

class ID {
 public:
  ID();
  ID(const ID& other);
  ID& operator=(const ID& other);

  std::string texte;
  int32_t numero = 0;
};
