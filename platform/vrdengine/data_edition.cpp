#include "vrdengine/data_edition.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<DataEditionImpl>& instance() {
  static std::unique_ptr<DataEditionImpl> store;
  return store;
}

}  // namespace

DataEditionImpl* DataEditionImpl::getInstance() {
  if (!instance()) instance() = std::make_unique<DataEditionImpl>();
  return instance().get();
}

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
