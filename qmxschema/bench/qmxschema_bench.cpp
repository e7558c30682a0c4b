// Cost of the QMX schema binding against Xerces-C's DOM used directly, on one
// large study document: load, a walk reading every element and attribute, and
// save, timed per phase and as a whole, then the peak memory of each side,
// each measured in a child process of its own. Sides are named as
// scripts/bench pairs them ("ours/<phase>" against "xerces/<phase>"); the
// load+walk+save runs carry the side's peak memory as the counter peak_mb.
//
// Like with like: the peer parses with the kit's parser settings (namespace
// processing off for this document, which uses none, as the kit decides), reads
// the same elements and attributes, and writes the same bytes; the program
// checks all three before timing, and its table says which goals are met.
//
// Options besides Google Benchmark's: --scale=<f> multiplies the numbers of
// persons, stocks, flows and declarations (0.05 for a profiling run).
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "peak_memory.h"
#include "sides.h"
#include "study_document.h"
#include "xerces_parse.h"

namespace qmxbench {
namespace {

// ours / xerces: the whole load+walk+save, the walk alone, and peak memory.
constexpr double kTimeTarget = 1.15;
constexpr double kWalkTarget = 1.3;
constexpr double kMemoryTarget = 1.05;

// The document every run works on, made once before the runs.
std::string g_document;

const std::string& Document() { return g_document; }

// Whether the kit parses the document with namespace processing; the peer
// parses it the same way.
bool g_namespaces = false;

std::unique_ptr<Side> MakePeer() { return MakeRawXercesSide(g_namespaces); }

using SideMaker = std::unique_ptr<Side> (*)();

struct SideEntry {
    const char* name;
    SideMaker make;
};

// Named as scripts/bench pairs them: "ours/<work>" against "xerces/<work>".
constexpr SideEntry kSides[] = {{"ours", &MakeBindingSide}, {"xerces", &MakePeer}};

// Peak memory through load+walk+save of each side, in MB above the start of
// its child process (measured before the timed runs).
double g_peakMb[2] = {0, 0};

enum class Phase { All, Load, Walk, Save };

constexpr struct {
    Phase phase;
    const char* name;
} kPhases[] = {{Phase::All, "load+walk+save"}, {Phase::Load, "load"}, {Phase::Walk, "walk"}, {Phase::Save, "save"}};

void RunOnce(Side& side, Phase phase) {
    switch (phase) {
        case Phase::All:
            side.Load(Document());
            benchmark::DoNotOptimize(side.Walk());
            benchmark::DoNotOptimize(side.Save());
            break;
        case Phase::Load:
            side.Load(Document());
            break;
        case Phase::Walk:
            benchmark::DoNotOptimize(side.Walk());
            break;
        case Phase::Save:
            benchmark::DoNotOptimize(side.Save());
            break;
    }
}

void RunPhase(benchmark::State& state, int sideIndex, Phase phase) {
    std::unique_ptr<Side> side = kSides[sideIndex].make();
    side->Load(Document());
    // One untimed round first, so that neither side pays for growing the heap.
    RunOnce(*side, phase);
    for (auto _ : state) {
        RunOnce(*side, phase);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Document().size()));
    if (phase == Phase::All) {
        state.counters["peak_mb"] = g_peakMb[sideIndex];
    }
}

// Keeps the console output and remembers each benchmark's real time.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // one run, or the median of repetitions
            if (!run.error_occurred &&
                (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")) {
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;  // in milliseconds
};

StudyShape Scaled(double scale) {
    StudyShape shape;
    auto times = [scale](int n) { return std::max(1, static_cast<int>(n * scale)); };
    shape.persons = times(shape.persons);
    shape.stocks = times(shape.stocks);
    shape.flows = times(shape.flows);
    shape.declarations = times(shape.declarations);
    return shape;
}

// The first byte where two texts part, with a little of each from there.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        ++at;
    }
    if (at == a.size() && at == b.size()) {
        return "identical";
    }
    return "DIFFER at byte " + std::to_string(at) + ": binding \"" + a.substr(at, 40) + "\", xerces \"" +
           b.substr(at, 40) + "\"";
}

int g_goals = 0;
int g_goalsMet = 0;

const char* Verdict(double ratio, double target) {
    ++g_goals;
    g_goalsMet += ratio <= target ? 1 : 0;
    return ratio <= target ? "met" : "NOT MET";
}

int Main(double scale, int argc, char** argv) {
    StudyShape shape = Scaled(scale);
    g_document = MakeStudyDocument(shape);
    std::printf("QMX study document: %.1f MB (%d persons, %d stocks, %d flows, %d tax declarations)\n",
                static_cast<double>(Document().size()) / 1e6, shape.persons, shape.stocks, shape.flows,
                shape.declarations);

    // Both sides must parse alike, read the same nodes and write back the same bytes.
    g_namespaces = UsesNamespaces(Document());
    std::size_t read[2];
    std::string saved[2];
    bool namespaces[2];
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<Side> side = kSides[i].make();
        side->Load(Document());
        namespaces[i] = side->ParsedWithNamespaces();
        read[i] = side->Walk();
        saved[i] = side->Save();
    }
    std::printf("namespace processing: binding %s, xerces %s%s\n", namespaces[0] ? "on" : "off",
                namespaces[1] ? "on" : "off", namespaces[0] == namespaces[1] ? "" : "  (MISMATCH: not parsed alike)");
    std::printf("elements and attributes read: binding %zu, xerces %zu%s\n", read[0], read[1],
                read[0] == read[1] ? "" : "  (MISMATCH: the typed walk missed or added nodes)");
    std::printf("saved text: binding %zu bytes, xerces %zu bytes, %s\n\n", saved[0].size(), saved[1].size(),
                FirstDifference(saved[0], saved[1]).c_str());
    saved[0].clear();
    saved[0].shrink_to_fit();
    saved[1].clear();
    saved[1].shrink_to_fit();

    // Memory first, before the timed runs leave freed memory in the heap: the
    // peak through load, through load+walk and through load+walk+save.
    malloc_trim(0);
    PeakMemory memory[2][3];
    for (int i = 0; i < 2; ++i) {
        for (int phases = 1; phases <= 3; ++phases) {
            SideMaker make = kSides[i].make;
            memory[i][phases - 1] = MeasureInChild([make, phases] {
                std::unique_ptr<Side> side = make();
                side->Load(Document());
                if (phases >= 2) {
                    benchmark::DoNotOptimize(side->Walk());
                }
                if (phases >= 3) {
                    benchmark::DoNotOptimize(side->Save());
                }
            });
        }
        g_peakMb[i] = static_cast<double>(memory[i][2].GrowthKb()) / 1024.0;
    }

    for (const SideEntry& side : kSides) {
        for (const auto& phase : kPhases) {
            std::string name = std::string(side.name) + "/" + phase.name;
            benchmark::internal::Benchmark* run =
                benchmark::RegisterBenchmark(name.c_str(), RunPhase, static_cast<int>(&side - kSides), phase.phase);
            run->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-16s %12s %12s %8s\n", "time (ms)", "binding", "xerces", "ratio");
    for (const auto& phase : kPhases) {
        auto binding = reporter.times.find(std::string("ours/") + phase.name);
        auto xerces = reporter.times.find(std::string("xerces/") + phase.name);
        if (binding == reporter.times.end() || xerces == reporter.times.end()) {
            continue;
        }
        double ratio = binding->second / xerces->second;
        std::printf("%-16s %12.1f %12.1f %8.2f", phase.name, binding->second, xerces->second, ratio);
        if (phase.phase == Phase::All) {
            std::printf("   goal %.2f: %s", kTimeTarget, Verdict(ratio, kTimeTarget));
        } else if (phase.phase == Phase::Walk) {
            std::printf("   goal %.2f: %s", kWalkTarget, Verdict(ratio, kWalkTarget));
        }
        std::printf("\n");
    }
    std::printf("\n%-16s %12s %12s %8s   (MB above the %.1f MB each child starts with)\n",
                "peak memory", "binding", "xerces", "ratio", static_cast<double>(memory[1][0].startKb) / 1024.0);
    const char* through[3] = {"through load", "through walk", "through save"};
    for (int p = 0; p < 3; ++p) {
        double binding = static_cast<double>(memory[0][p].GrowthKb()) / 1024.0;
        double xerces = static_cast<double>(memory[1][p].GrowthKb()) / 1024.0;
        std::printf("%-16s %12.1f %12.1f %8.2f", through[p], binding, xerces, binding / xerces);
        if (p == 2) {
            std::printf("   goal %.2f: %s", kMemoryTarget, Verdict(binding / xerces, kMemoryTarget));
        }
        std::printf("\n");
    }
    std::printf("\ngoals met: %d of %d (peer parsing with the kit's settings, namespace processing %s)\n",
                g_goalsMet, g_goals, g_namespaces ? "on" : "off");
    return 0;
}

}  // namespace
}  // namespace qmxbench

int main(int argc, char** argv) {
    // Google Benchmark rejects options it does not know: take ours out first.
    double scale = 1.0;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], "--scale=", 8) == 0) {
            scale = std::strtod(argv[i] + 8, nullptr);
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    return qmxbench::Main(scale, count, args.data());
}
