// The kit's costs against the shape of a document (Google Benchmark; sides
// named as scripts/bench pairs them: "ours/<work>" against "<peer>/<work>").
//
// - ours/load_depth/<d>, xerces/load_depth/<d>: loading a document nested d
//   deep, through the kit and through Xerces-C's DOM parser used directly
//   with the kit's parser settings (these documents use no namespaces, so
//   neither side processes them); and load_attributes/<k>: 200 elements of k
//   attributes each. The counter ns_per_unit (per level, per attribute) stays
//   flat down the sizes where the cost is linear.
// - ours/read_members/<n>, iterator/read_members/<n>: reading n occurrences
//   of a member by index against walking them with the iterator (GetNext).
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "altova/doc.h"
#include "altova/node.h"
#include "xerces_parse.h"

namespace {

std::string Repeat(const std::string& piece, int count) {
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

std::string Deep(int depth) {
    return "<qmx>" + Repeat("<a>", depth - 1) + Repeat("</a>", depth - 1) + "</qmx>";
}

constexpr int kWideElements = 200;

std::string Wide(int count) {
    std::string element = "<e";
    for (int i = 0; i < count; ++i) {
        element += " a" + std::to_string(i) + "=\"v\"";
    }
    element += "/>";
    return "<qmx>" + Repeat(element, kWideElements) + "</qmx>";
}

void KitLoad(const std::string& text) {
    altova::CDoc doc;
    altova::CNode root(doc.LoadFromString(text));
    if (root.GetDOMNode() == nullptr) {
        std::abort();
    }
}

void XercesLoad(const std::string& text, bool namespaces) {
    qmxbench::ParseAsTheKit(text, namespaces)->release();
}

enum class Shape { Depth, Attributes };

void Load(benchmark::State& state, bool kit, Shape shape) {
    const int size = static_cast<int>(state.range(0));
    const std::string text = shape == Shape::Depth ? Deep(size) : Wide(size);
    const bool namespaces = qmxbench::UsesNamespaces(text);
    for (auto _ : state) {
        kit ? KitLoad(text) : XercesLoad(text, namespaces);
    }
    const double units = shape == Shape::Depth ? size : static_cast<double>(size) * kWideElements;
    state.counters["ns_per_unit"] = benchmark::Counter(
        units / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::string Items(int n) { return "<qmx>" + Repeat("<item>x</item>", n) + "</qmx>"; }

void ReadMembers(benchmark::State& state, bool byIndex) {
    const int n = static_cast<int>(state.range(0));
    altova::CDoc doc;
    altova::CNode root(doc.LoadFromString(Items(n)));
    for (auto _ : state) {
        int seen = 0;
        if (byIndex) {
            int count = root.ChildCountInternal(altova::CNode::Element, "", "item");
            for (int i = 0; i < count; ++i) {
                seen += root.InternalGetAt(altova::CNode::Element, "", "item", i) != nullptr;
            }
        } else {
            for (xercesc::DOMNode* node = root.InternalGetFirstChild(altova::CNode::Element, "", "item");
                 node != nullptr; node = root.InternalGetNextChild(altova::CNode::Element, "", "item", node)) {
                ++seen;
            }
        }
        if (seen != n) {
            std::abort();
        }
    }
    state.counters["ns_per_unit"] = benchmark::Counter(
        n / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Register() {
    for (bool kit : {true, false}) {
        const std::string side = kit ? "ours" : "xerces";
        benchmark::RegisterBenchmark((side + "/load_depth").c_str(), Load, kit, Shape::Depth)
            ->Arg(6250)->Arg(12500)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((side + "/load_attributes").c_str(), Load, kit, Shape::Attributes)
            ->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
    }
    for (bool byIndex : {true, false}) {
        benchmark::RegisterBenchmark(byIndex ? "ours/read_members" : "iterator/read_members", ReadMembers,
                                     byIndex)
            ->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    xercesc::XMLPlatformUtils::Initialize();
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
