// The version marker the input migration reads in a request text.
#include <gtest/gtest.h>

#include "qmxbridge/AccesQMX.h"

namespace {

TEST(VersionDuFlux, ReadsTheRootVersionMarker) {
  const std::pair<const char*, const char*> cases[] = {
      {"<qmx version=\"2.2\"><x/></qmx>", "2.2"},
      {"<?xml version=\"1.0\"?><qmx version=\"2.1.10\" a=\"b\"/>", "2.1.10"},
      {"<qmx  version=\"2.2\"/>", ""},       // exact marker only
      {"<QMX version=\"2.2\"/>", ""},
      {"<qmx version=\"2.2", "2.2"},         // to the end without a closing quote
      {"", ""},
  };
  for (const auto& [text, version] : cases) EXPECT_EQ(qmxbridge::VersionDuFlux(text), version) << text;
}

}  // namespace
