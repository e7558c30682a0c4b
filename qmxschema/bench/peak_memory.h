// Peak memory of a piece of work, measured in a child process of its own so
// that what one measurement allocates never counts in another.
#pragma once

#include <functional>

namespace qmxbench {

struct PeakMemory {
    long startKb = 0;  // resident size when the work began (inherited from the parent)
    long peakKb = 0;   // highest resident size while it ran
    long GrowthKb() const { return peakKb - startKb; }
};

// Runs work in a forked child; throws std::runtime_error when the child fails.
PeakMemory MeasureInChild(const std::function<void()>& work);

}  // namespace qmxbench
