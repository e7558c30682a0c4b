// The kit's costs against the shape of a document, sides interleaved (A, B,
// A, B ...) so that a busy machine moves both alike; the best of the rounds
// is kept.
//
// 1. Load time against nesting depth and attributes per element, each doubled
//    up to the kit's limits, against Xerces-C's DOM parser used directly
//    (namespaces on, as the study benchmark parses) on the same text. Linear
//    growth shows as a constant time per element (or attribute) down a column.
// 2. Reading n occurrences of a member by index against walking them with the
//    iterator (GetNext), for growing n: the ratio stays flat and within 2.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "altova/doc.h"
#include "altova/node.h"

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

// 200 elements, each with `count` attributes.
std::string Wide(int count) {
    std::string element = "<e";
    for (int i = 0; i < count; ++i) {
        element += " a" + std::to_string(i) + "=\"v\"";
    }
    element += "/>";
    return "<qmx>" + Repeat(element, 200) + "</qmx>";
}

void KitLoad(const std::string& text) {
    altova::CDoc doc;
    altova::CNode root(doc.LoadFromString(text));
    if (root.GetDOMNode() == nullptr) {
        std::abort();
    }
}

void XercesLoad(const std::string& text) {
    xercesc::XercesDOMParser parser;
    parser.setDoNamespaces(true);
    parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
    parser.setLoadExternalDTD(false);
    xercesc::HandlerBase errors;
    parser.setErrorHandler(&errors);
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                      u"string");
    parser.parse(source);
    parser.adoptDocument()->release();
}

double Seconds(const std::function<void()>& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Best of the rounds, sides interleaved.
void Row(const char* label, int size, int units, const std::string& text, int rounds) {
    double kit = 1e30;
    double xerces = 1e30;
    for (int r = 0; r < rounds; ++r) {
        kit = std::min(kit, Seconds([&] { KitLoad(text); }));
        xerces = std::min(xerces, Seconds([&] { XercesLoad(text); }));
    }
    std::printf("%-12s %8d %10.2f %10.2f %12.1f %12.1f %8.2f\n", label, size, kit * 1e3, xerces * 1e3,
                kit * 1e9 / units, xerces * 1e9 / units, kit / xerces);
}

}  // namespace

// n <item> children of the root, each with a text.
std::string Items(int n) { return "<qmx>" + Repeat("<item>x</item>", n) + "</qmx>"; }

void IndexedRow(int n, int rounds) {
    altova::CDoc doc;
    altova::CNode root(doc.LoadFromString(Items(n)));
    std::size_t seen = 0;
    auto byIndex = [&] {
        int count = root.ChildCountInternal(altova::CNode::Element, "", "item");
        for (int i = 0; i < count; ++i) {
            seen += root.InternalGetAt(altova::CNode::Element, "", "item", i) != nullptr;
        }
    };
    auto byIterator = [&] {
        for (xercesc::DOMNode* node = root.InternalGetFirstChild(altova::CNode::Element, "", "item");
             node != nullptr; node = root.InternalGetNextChild(altova::CNode::Element, "", "item", node)) {
            ++seen;
        }
    };
    double indexed = 1e30;
    double iterated = 1e30;
    for (int r = 0; r < rounds; ++r) {
        indexed = std::min(indexed, Seconds(byIndex));
        iterated = std::min(iterated, Seconds(byIterator));
    }
    if (seen != static_cast<std::size_t>(2 * rounds * n)) {
        std::abort();
    }
    std::printf("%-12s %8d %10.3f %10.3f %12.1f %12.1f %8.2f\n", "items", n, indexed * 1e3, iterated * 1e3,
                indexed * 1e9 / n, iterated * 1e9 / n, indexed / iterated);
}

int main(int argc, char** argv) {
    bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    int rounds = quick ? 2 : 5;
    xercesc::XMLPlatformUtils::Initialize();
    KitLoad(Deep(10));  // starts the kit
    std::printf("load time against the shape of the document (best of %d, interleaved)\n", rounds);
    std::printf("%-12s %8s %10s %10s %12s %12s %8s\n", "shape", "size", "kit ms", "xerces ms",
                "kit ns/unit", "xerces ns/u", "ratio");
    for (int depth : {6250, 12500, 25000, 50000}) {
        Row("depth", depth, depth, Deep(depth), rounds);
    }
    for (int attributes : {125, 250, 500, 1000}) {
        Row("attributes", attributes, 200 * attributes, Wide(attributes), rounds);
    }
    std::printf("\nreading every occurrence by index against the iterator (best of %d, interleaved)\n",
                rounds);
    std::printf("%-12s %8s %10s %10s %12s %12s %8s\n", "shape", "n", "index ms", "iter ms",
                "index ns/n", "iter ns/n", "ratio");
    for (int n : {10000, 40000, 160000}) {
        IndexedRow(n, rounds);
    }
    return 0;
}
