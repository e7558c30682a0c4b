// The report engine's edition-data store: named values that report texts
// take in when they are printed (today's date, the custom footer, ...).
#pragma once

#include <string>
#include <vector>

class DataEditionImpl {
 public:
  struct Value {
    std::string name;
    std::string value;
    std::string format;
  };

  // The process-wide store, made on first use; FreeInstance deletes it (the
  // next getInstance makes an empty one).
  static DataEditionImpl* getInstance();
  static void FreeInstance();

  // Sets (or replaces) the value `name`; `format` is how the value is shown,
  // empty for as it stands.
  void SetValue(const std::string& name, const std::string& value, const std::string& format);
  // The value `name`, empty when it was never set.
  std::string GetValue(const std::string& name) const;
  // `text` with every "%NAME%" of a value that is set replaced by that value;
  // anything else is kept as it stands.
  void GetExpand(const std::string& text, std::string& expanded) const;
  // Every value, in the order in which each name was first set.
  const std::vector<Value>& Values() const { return _values; }

 private:
  std::vector<Value> _values;
};
