// The logger the report component writes its lines to.
#pragma once

namespace vrd::test {

inline constexpr const char* kLogger = "tessaly.vrd";

}  // namespace vrd::test
