// A host merging loaded files into another, through the generated classes:
// the work the kit does (DOM nodes and copies looked at, not time) grows as
// the files do, however many files it reads from in turn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_shapes/all.h"
#include "altova/work_count.h"
#include "switch_guard.h"

using namespace QMX_shapes;
using QMX_mapping::Cbool_type;

namespace {

// An indented file of count items (code, quantity) and labels, each tagged
// with the file's number.
std::string File(int file, int count) {
    std::string text = "<qmx>";
    for (int i = 0; i < count; ++i) {
        text += "\n  <item code=\"" + std::string(i % 2 == 0 ? "OUI" : "NON") + "\"><quantity>" +
                std::to_string(1000000 * file + i) + "</quantity></item>";
        text += "\n  <libelle>f" + std::to_string(file) + "-" + std::to_string(i) + "</libelle>";
    }
    return text + "\n</qmx>";
}

struct Merge {
    std::uint64_t work = 0;
    int wrong = 0;
};

// Each source's items and labels, read by index one source after the other,
// are added to a loaded target, each item followed by one built apart; then
// the target is read back against what went in.
Merge MergeInto(int sources, int count) {
    std::vector<std::unique_ptr<QMX_mapping::CQMX_mappingDoc>> docs;
    std::vector<Cshape_root_type> files;
    for (int f = 0; f < sources; ++f) {
        docs.push_back(std::make_unique<QMX_mapping::CQMX_mappingDoc>());
        files.emplace_back(docs.back()->LoadFromString(File(f, count)));
    }
    QMX_mapping::CQMX_mappingDoc targetDoc;
    Cshape_root_type target(targetDoc.LoadFromString("<qmx>\n</qmx>"));
    std::vector<std::int64_t> quantities;
    std::vector<std::string> labels;
    Merge merge;
    const std::uint64_t start = altova::detail::WorkDone();
    for (int i = 0; i < count; ++i) {
        for (Cshape_root_type& file : files) {
            Cshape_item_type item = file.GetitemAt(i);
            quantities.push_back(item.Getquantity().GetValue());
            target.Additem(item);
            Cshape_item_type made;
            made.Addcode(Cbool_type("OUI"));
            made.Addquantity(altova::CSchemaLong(std::int64_t{-i}));
            target.Additem(made);
            quantities.push_back(-i);
            const altova::CSchemaString label = file.GetlibelleAt(i);
            labels.push_back(label.GetValue());
            target.Addlibelle(label);
        }
    }
    merge.wrong += target.GetitemCount() != static_cast<int>(quantities.size());
    merge.wrong += target.GetlibelleCount() != static_cast<int>(labels.size());
    for (std::size_t k = 0; k < quantities.size(); ++k) {
        merge.wrong += target.GetitemAt(static_cast<int>(k)).Getquantity().GetValue() != quantities[k];
    }
    for (std::size_t k = 0; k < labels.size(); ++k) {
        merge.wrong += target.GetlibelleAt(static_cast<int>(k)).GetValue() != labels[k];
    }
    merge.work = altova::detail::WorkDone() - start;
    return merge;
}

}  // namespace

// Three loaded files merged into a fourth, with objects built apart, read
// and written in turn (five documents), and five files: at four times the
// items, at most six times the work (the records of copies are looked over
// each time they double, which moves the work of one size by up to half),
// and every value where it went.
TEST(BindingMerge, FilesMergedIntoAnotherCostWorkInProportionToTheirSize) {
    SwitchGuard on(true);
    for (int sources : {3, 5}) {
        SCOPED_TRACE(std::to_string(sources) + " files merged");
        const Merge small = MergeInto(sources, 500);
        const Merge large = MergeInto(sources, 2000);
        EXPECT_EQ(small.wrong, 0);
        EXPECT_EQ(large.wrong, 0);
        ASSERT_GT(small.work, 0u);
        EXPECT_LE(large.work, 4 * 1.5 * small.work) << small.work << " " << large.work;
    }
}
