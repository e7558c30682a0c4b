// Settings of the suite's in-house control package: the help file the
// dialogs open and the application's name used as message title.
#pragma once

#include <string>

class TWyqCxVclConfig {
 public:
  static std::string getHelpFile();
  static void setHelpFile(const std::string& file);
  static std::string getApplicationName();
  static void setApplicationName(const std::string& name);
};
