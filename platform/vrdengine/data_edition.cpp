/*
 * Holds named values in one store made on demand and replaces %name% marks in texts with them.
 * Names match exactly, and setting a known name overwrites its entry, so each name occurs once.
 */
#include "vrdengine/data_edition.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<DataEditionImpl>& instance() {
  // Never destroyed: a facade a host keeps in static storage frees the store
  // at the program's exit, after the statics made while the program ran.
  static auto* const store = new std::unique_ptr<DataEditionImpl>;
  return *store;
}

}  // namespace

DataEditionImpl* DataEditionImpl::getInstance() {
  if (!instance()) instance() = std::make_unique<DataEditionImpl>();
  return instance().get();
}

// Pointers got from getInstance dangle after this; the next getInstance makes a new store.
void DataEditionImpl::FreeInstance() { instance().reset(); }

void DataEditionImpl::SetValue(const std::string& name, const std::string& value, const std::string& format) {
  const auto found = std::find_if(_values.begin(), _values.end(), [&](const Value& v) { return v.name == name; });
  if (found == _values.end()) {
    _values.push_back({name, value, format});
  } else {
    found->value = value;
    found->format = format;
  }
}

std::string DataEditionImpl::GetValue(const std::string& name) const {
  const auto found = std::find_if(_values.begin(), _values.end(), [&](const Value& v) { return v.name == name; });
  return found == _values.end() ? std::string() : found->value;
}

void DataEditionImpl::GetExpand(const std::string& text, std::string& expanded) const {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find('%', pos);
    const size_t close = open == std::string::npos ? std::string::npos : text.find('%', open + 1);
    // A '%' without a partner ends the search, and the rest is copied as it stands.
    if (close == std::string::npos) break;
    const std::string name = text.substr(open + 1, close - open - 1);
    const auto found = std::find_if(_values.begin(), _values.end(), [&](const Value& v) { return v.name == name; });
    if (found == _values.end()) {
      // With only B known, as "x", "%A%B%" emits "%A", resumes at the second '%' and gives "%Ax".
      out += text.substr(pos, close - pos);  // the second '%' may open a name
      pos = close;
      continue;
    }
    // The value goes in unscanned: marks inside it are not expanded.
    out += text.substr(pos, open - pos) + found->value;
    pos = close + 1;
  }
  out += text.substr(pos);
  // Assigned last, so `text` and `expanded` may be the same string.
  expanded = out;
}
