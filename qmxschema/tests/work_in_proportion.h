// Runs of operations on the shapes schema's root whose work (the nodes the
// kit visits, altova/work_count.h) grows as the document does: each run on a
// fresh document of n, then on one of 2n, at most 2.2 times the work at n.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_shapes/all.h"
#include "altova/work_count.h"

// A run of operations on a root holding n of each member, which checks its
// outcome itself.
struct SizedRun {
    const char* name;
    void (*run)(QMX_shapes::Cshape_root_type& root, int n);
};

// Each run on the documents text(n) and text(2n).
template <std::size_t N>
void ExpectWorkInProportion(const SizedRun (&runs)[N], std::string (*text)(int), int n) {
    for (const SizedRun& sized : runs) {
        SCOPED_TRACE(sized.name);
        std::uint64_t work[2];
        for (int s = 0; s < 2; ++s) {
            QMX_mapping::CQMX_mappingDoc doc;
            QMX_shapes::Cshape_root_type root(doc.LoadFromString(text((s + 1) * n)));
            const std::uint64_t before = altova::detail::WorkDone();
            sized.run(root, (s + 1) * n);
            work[s] = altova::detail::WorkDone() - before;
        }
        EXPECT_GT(work[0], 0u);
        EXPECT_LE(work[1], 2.2 * work[0]) << work[0];
    }
}
