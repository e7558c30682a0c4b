// The census of the whole schema binding, counted over the generated metadata:
// classes by kind and naming, members by role and counts, group constants, the
// content types of the simple-content classes, and nothing left out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "QMX_mapping/meta.h"
#include "description_facts.h"

namespace {

using namespace QMX_mapping;
using QMX_mapping::meta::ClassKind;
using QMX_mapping::meta::MemberRole;
using qmxschema::test::kUnbounded;

// Running totals, all zero at the start, that Add raises one class at a time. The same type serves
// the whole schema and a single description file.
struct Census {
    int classes = 0, complex = 0, mixed = 0, simple = 0;
    int named = 0, anonymous = 0, derived = 0;
    int attributes = 0, attributesMin0 = 0, attributesMin1 = 0;
    int simpleElements = 0, complexElements = 0, anyElements = 0;
    // Keyed by the value itself: minimums and maximums count members, groups counts classes. For
    // example, minimums[0] is the number of members that may be absent.
    std::map<int, int> minimums, maximums, groups;
    // content of the simple-content classes: kit string, schema type, kit decimal, kit 64-bit integer
    int simpleOverString = 0, simpleOverSchemaType = 0, simpleOverDecimal = 0, simpleOverLong = 0;

    // Counts the class once under its kind and naming, then each of its own members once under its
    // role. Adding a class twice would count it twice, so callers pass each table entry once.
    void Add(const QMX_mapping::meta::ClassInfo& cls) {
        ++classes;
        // A comparison adds 1 when true and 0 when false.
        complex += cls.kind == ClassKind::Complex;
        mixed += cls.kind == ClassKind::Mixed;
        simple += cls.kind == ClassKind::Simple;
        (cls.anonymous ? anonymous : named) += 1;
        // A class without a schema base has an empty string here, not a null pointer, so its first
        // character can be read directly.
        derived += cls.base[0] != '\0';
        // The table gives -1 to a class without a group; counting it would put a -1 key in the map
        // and break the exact comparison in GroupConstants.
        if (cls.group >= 0) {
            ++groups[cls.group];
        }
        if (cls.kind == ClassKind::Simple) {
            const std::string type = cls.simpleType;
            if (type == "string") {
                ++simpleOverString;
            } else if (type == "decimal") {
                ++simpleOverDecimal;
            } else if (type == "long") {
                ++simpleOverLong;
            } else {
                // Whatever is not one of the three kit words above lands here, so a further kit
                // word would be counted as a schema type.
                ++simpleOverSchemaType;
            }
        }
        for (int i = 0; i < cls.memberCount; ++i) {
            const QMX_mapping::meta::MemberInfo& m = cls.members[i];
            ++minimums[m.minCount];
            ++maximums[m.maxCount];
            switch (m.role) {
                case MemberRole::Attr:
                    ++attributes;
                    // An attribute with a minimum above 1 would raise the total but neither of
                    // these two.
                    attributesMin0 += m.minCount == 0;
                    attributesMin1 += m.minCount == 1;
                    break;
                case MemberRole::Elem:
                    ++simpleElements;
                    break;
                case MemberRole::Node:
                    ++complexElements;
                    // An untyped element is counted among the complex elements as well, so
                    // anyElements is a part of complexElements and not an addition to it.
                    anyElements += std::strcmp(m.type, "any") == 0;
                    break;
            }
        }
    }
};

std::string Describe(const Census& c) {
    std::ostringstream out;
    out << c.classes << " classes (" << c.complex << " complex, " << c.mixed << " mixed, " << c.simple
        << " simple; " << c.named << " named, " << c.anonymous << " anonymous; " << c.derived << " derived), "
        << c.attributes << " attributes (" << c.attributesMin0 << " min 0, " << c.attributesMin1 << " min 1), "
        << c.simpleElements << " simple elements, " << c.complexElements << " complex elements; groups";
    // The map iterates in key order, so equal censuses always give the same text.
    for (const auto& [group, count] : c.groups) {
        out << ' ' << group << ':' << count;
    }
    out << "; minimums";
    for (const auto& [min, count] : c.minimums) {
        out << ' ' << min << ':' << count;
    }
    out << "; maximums";
    for (const auto& [max, count] : c.maximums) {
        out << ' ' << (max == kUnbounded ? std::string("unbounded") : std::to_string(max)) << ':' << count;
    }
    return out.str();
}

// The whole census, with one line per description file to tell where a
// difference comes from.
std::string Breakdown() {
    std::map<std::string, Census> perFile;
    for (int i = 0; i < QMX_mapping::meta::ClassCount(); ++i) {
        const QMX_mapping::meta::ClassInfo& cls = QMX_mapping::meta::Classes()[i];
        // Keeps only what follows the last slash, or the whole string when there is none. Files
        // with the same name in different directories would share one line.
        const char* slash = std::strrchr(cls.file, '/');
        perFile[slash != nullptr ? slash + 1 : cls.file].Add(cls);
    }
    std::ostringstream out;
    for (const auto& [file, census] : perFile) {
        out << file << ": " << Describe(census) << '\n';
    }
    return out.str();
}

Census Whole() {
    Census census;
    for (int i = 0; i < QMX_mapping::meta::ClassCount(); ++i) {
        census.Add(QMX_mapping::meta::Classes()[i]);
    }
    return census;
}

// Each skipped member adds its own non-fatal failure, so one run names them all.
TEST(SchemaCensus, NothingIsLeftOut) {
    for (int i = 0; i < QMX_mapping::meta::SkippedMemberCount(); ++i) {
        const QMX_mapping::meta::SkippedMember& skipped = QMX_mapping::meta::SkippedMembers()[i];
        ADD_FAILURE() << skipped.className << "::" << skipped.stem << " skipped: " << skipped.type
                      << " is not described";
    }
    EXPECT_EQ(QMX_mapping::meta::SkippedClassCount(), 0);
}

TEST(SchemaCensus, ClassesByKindAndNaming) {
    const Census c = Whole();
    // The breakdown is built on every run but printed only with a failed check.
    SCOPED_TRACE(Breakdown());
    EXPECT_EQ(c.classes, 584);
    EXPECT_EQ(c.complex, 518);
    EXPECT_EQ(c.mixed, 11);
    // The kinds add up to the classes, 518 + 11 + 55 = 584, and so do the namings, 422 + 162. A
    // change to one figure must keep both sums.
    EXPECT_EQ(c.simple, 55);
    EXPECT_EQ(c.named, 422);
    EXPECT_EQ(c.anonymous, 162);
}

// Reads the number right after "classes-" in the file path: atoi stops at the first non-digit, so
// "classes-07.txt" would give 7. A path without the marker gives 0, which the test below leaves
// out.
int SubsystemOf(const QMX_mapping::meta::ClassInfo& cls) {
    const char* name = std::strstr(cls.file, "classes-");
    return name != nullptr ? std::atoi(name + std::strlen("classes-")) : 0;
}

// Subsystems 6 to 12 hold eleven classes that extend another schema class.
TEST(SchemaCensus, DerivedClassesOfTheLaterSubsystems) {
    int derived = 0;
    for (int i = 0; i < QMX_mapping::meta::ClassCount(); ++i) {
        const QMX_mapping::meta::ClassInfo& cls = QMX_mapping::meta::Classes()[i];
        derived += SubsystemOf(cls) >= 6 && cls.base[0] != '\0';
    }
    SCOPED_TRACE(Breakdown());
    EXPECT_EQ(derived, 11);
}

TEST(SchemaCensus, SimpleContentTypes) {
    const Census c = Whole();
    SCOPED_TRACE(Breakdown());
    // The four figures add up to the 55 simple-content classes.
    EXPECT_EQ(c.simpleOverString, 25);
    EXPECT_EQ(c.simpleOverSchemaType, 27);
    EXPECT_EQ(c.simpleOverDecimal, 2);
    EXPECT_EQ(c.simpleOverLong, 1);
}

TEST(SchemaCensus, MembersByRole) {
    const Census c = Whole();
    SCOPED_TRACE(Breakdown());
    EXPECT_EQ(c.attributes, 790);
    EXPECT_EQ(c.attributesMin0, 491);
    EXPECT_EQ(c.attributesMin1, 299);
    // Attributes, simple and complex elements total 790 + 285 + 698 = 1773 members.
    EXPECT_EQ(c.simpleElements, 285);
    EXPECT_EQ(c.complexElements, 698);
    EXPECT_EQ(c.anyElements, 1);
}

TEST(SchemaCensus, MinimumAndMaximumCounts) {
    const Census c = Whole();
    SCOPED_TRACE(Breakdown());
    // Whole maps are compared, so a count value not listed here fails the test too. Each map sums
    // to the same 1773 members, as every member adds one to both.
    const std::map<int, int> minimums = {{0, 1207}, {1, 565}, {2, 1}};
    const std::map<int, int> maximums = {{1, 1543}, {2, 4}, {3, 1}, {5, 1}, {7, 1}, {kUnbounded, 223}};
    EXPECT_EQ(c.minimums, minimums);
    EXPECT_EQ(c.maximums, maximums);
}

TEST(SchemaCensus, GroupConstants) {
    const Census c = Whole();
    SCOPED_TRACE(Breakdown());
    const std::map<int, int> groups = {{0, 382}, {1, 128}, {2, 19}};
    EXPECT_EQ(c.groups, groups);
    int withGroup = 0;
    for (const auto& [group, count] : c.groups) {
        withGroup += count;
    }
    // 382 + 128 + 19 = 529, which equals 518 complex plus 11 mixed classes.
    EXPECT_EQ(withGroup, c.complex + c.mixed);  // simple-content classes have none
}

// Every complex element member, and every base, names a class of the binding;
// in every class with group 1, each element member occurs at most once.
TEST(SchemaCensus, ReferencesAndGroupOneMaxima) {
    for (int i = 0; i < QMX_mapping::meta::ClassCount(); ++i) {
        const QMX_mapping::meta::ClassInfo& cls = QMX_mapping::meta::Classes()[i];
        // Names the class in every failure of this pass, since the checks below mention only the
        // base or the member.
        SCOPED_TRACE(cls.name);
        if (cls.base[0] != '\0') {
            EXPECT_NE(QMX_mapping::meta::FindClass(cls.base), nullptr) << "base " << cls.base;
        }
        for (int j = 0; j < cls.memberCount; ++j) {
            const QMX_mapping::meta::MemberInfo& m = cls.members[j];
            // "any" stands for an element without a class, so there is nothing to look up.
            if (m.role == MemberRole::Node && std::strcmp(m.type, "any") != 0) {
                EXPECT_NE(QMX_mapping::meta::FindClass(m.type), nullptr) << m.stem << ": " << m.type;
            }
            // Attributes are left out because the rule concerns child elements only; both simple
            // and complex ones are checked.
            if (cls.group == 1 && m.role != MemberRole::Attr) {
                EXPECT_EQ(m.maxCount, 1) << m.stem;
            }
        }
    }
}

}  // namespace
