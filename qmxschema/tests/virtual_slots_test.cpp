// The virtual-table layout of the generated classes, read from the built
// classes: every complex (derived ones included), mixed-content and
// simple-content class, and the facet getters of the value classes.
//
// On this platform's C++ ABI (Itanium) a pointer to a virtual member function
// holds 1 + the byte offset of the function's entry in the virtual table; a
// pointer to a non-virtual one holds the function's (even) address. Every
// frame class derives, through primary bases only, from altova::CBaseObject,
// whose one virtual function is its destructor; a virtual destructor takes two
// entries (the complete-object destructor, then the deleting one). So the
// destructor, the first operation of each class, is entries 0 and 1, and the
// operations after it follow from entry 2, the same in a derived class, which
// overrides its bases' entries and adds none.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QMX_mapping/all.h"
#include "QMX_mapping/class_list.h"
#include "QMX_mapping/meta.h"
#include "suite/vtable_slots.h"

using namespace QMX_mapping;
using QMX_mapping::meta::ClassKind;
using suite::test::SlotOf;

namespace {

using Slots = std::vector<std::ptrdiff_t>;

constexpr std::ptrdiff_t kAfterDestructor = 2;

template <class C>
Slots ComplexSlots() {
    return {SlotOf(&C::AdjustPrefix), SlotOf(&C::SetXsiType)};
}

template <class C>
Slots MixedSlots() {
    return {SlotOf(&C::AdjustPrefix), SlotOf(&C::operator altova::CSchemaString), SlotOf(&C::SetXsiType)};
}

template <class C, class V>
Slots SimpleSlots() {
    return {SlotOf(&C::AdjustPrefix), SlotOf(&C::Parse), SlotOf(&C::operator std::string),
            SlotOf(&C::operator V), SlotOf(&C::SetXsiType)};
}

struct ClassSlots {
    const char* name;
    ClassKind kind;
    Slots slots;
};

std::vector<ClassSlots> EveryClass() {
#define COMPLEX(C) {#C, ClassKind::Complex, ComplexSlots<C>()},
#define MIXED(C) {#C, ClassKind::Mixed, MixedSlots<C>()},
#define SIMPLE(C, V) {#C, ClassKind::Simple, SimpleSlots<C, V>()},
    return {QMX_MAPPING_COMPLEX_CLASSES(COMPLEX) QMX_MAPPING_MIXED_CLASSES(MIXED) QMX_MAPPING_SIMPLE_CLASSES(SIMPLE)};
#undef COMPLEX
#undef MIXED
#undef SIMPLE
}

// The operations after the destructor, in slot order:
//   complex: AdjustPrefix, SetXsiType
//   mixed:   AdjustPrefix, operator altova::CSchemaString, SetXsiType
//   simple:  AdjustPrefix, Parse, operator std::string, operator V, SetXsiType
Slots Expected(ClassKind kind) {
    const std::size_t count = kind == ClassKind::Complex ? 2 : kind == ClassKind::Mixed ? 3 : 5;
    Slots slots;
    for (std::size_t i = 0; i < count; ++i) {
        slots.push_back(kAfterDestructor + static_cast<std::ptrdiff_t>(i));
    }
    return slots;
}

}  // namespace

TEST(VirtualSlots, EveryClassOfEachKindInTheOrderOfItsKind) {
    const std::vector<ClassSlots> classes = EveryClass();
    ASSERT_EQ(static_cast<int>(classes.size()), QMX_mapping::meta::ClassCount());
    int derived = 0;
    for (const ClassSlots& c : classes) {
        const QMX_mapping::meta::ClassInfo* info = QMX_mapping::meta::FindClass(c.name);
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(info->kind, c.kind) << c.name;
        EXPECT_EQ(c.slots, Expected(c.kind)) << c.name;
        derived += info->base[0] != '\0';
    }
    EXPECT_EQ(derived, 18);
}

TEST(VirtualSlots, ReadFromTheBuiltClasses) {
    // A few classes named, so that a wrong list could not hide them.
    EXPECT_EQ(ComplexSlots<Cliste_lettre_type>(), (Slots{2, 3}));
    EXPECT_EQ(ComplexSlots<Cprofession_actuelle_type>(), (Slots{2, 3}));  // two bases up
    EXPECT_EQ(MixedSlots<Cchange_compact_type>(), (Slots{2, 3, 4}));
    EXPECT_EQ((SimpleSlots<ClettreType, altova::CSchemaString>()), (Slots{2, 3, 4, 5, 6}));
    EXPECT_EQ((SimpleSlots<CversementType, Cmontant_type>()), (Slots{2, 3, 4, 5, 6}));
    EXPECT_EQ((SimpleSlots<Cddv_disposition_type, altova::CSchemaString>()), (Slots{2, 3, 4, 5, 6}));
    // The helper tells a non-virtual function.
    EXPECT_EQ(SlotOf(&ClettreType::Addcode), -1);
}

// The facet getters that value classes add come after the kit class's own
// virtual functions, maximum before minimum and fraction digits before total
// digits; a derived value class keeps its base's entries.
TEST(VirtualSlots, FacetGettersOfTheValueClasses) {
    const std::ptrdiff_t kitLast = SlotOf(
        static_cast<const altova::CSchemaTypeCalendar* (altova::CSchemaType::*)() const>(
            &altova::CSchemaType::GetCalendarInterface));
    ASSERT_GT(kitLast, 0);

    const std::ptrdiff_t children = SlotOf(&Cnombre_enfants_type::GetMaxInclusive);
    EXPECT_GT(children, kitLast);
    EXPECT_EQ(SlotOf(&Cnombre_enfants_type::GetMinInclusive), children + 1);

    const std::ptrdiff_t age = SlotOf(&Cage_type::GetMaxInclusive);
    EXPECT_GT(age, kitLast);
    EXPECT_EQ(SlotOf(&Cage_type::GetMinInclusive), age + 1);
    EXPECT_EQ(SlotOf(&Cage_debut_carriere_type::GetMaxInclusive), age);
    EXPECT_EQ(SlotOf(&Cage_debut_carriere_type::GetMinInclusive), age + 1);

    const std::ptrdiff_t amount = SlotOf(&Cmontant_type::GetFractionDigits);
    EXPECT_GT(amount, kitLast);
    EXPECT_EQ(SlotOf(&Cmontant_type::GetTotalDigits), amount + 1);

    EXPECT_GT(SlotOf(&Cid_type::GetMinLength), kitLast);
}

// The string, enumeration and calendar classes keep the kit's table and
// override its destructor alone; Cid_type adds GetMinLength after the kit
// string's operations (the last, the conversion to CDateTime, in slot 23),
// Cmois_type its maximum then its minimum after the kit calendar's
// destructor (slots 15 and 16).
TEST(VirtualSlots, StringEnumerationAndCalendarClasses) {
    using suite::test::OverriddenSlots;
    const std::set<std::ptrdiff_t> stringDestructor{0, 1};
    const altova::CSchemaString kitString;
    const Ccode_type code;
    const Cid_type id;
    const Ccivilite_type_code civility;
    const CtableauType table;
    EXPECT_EQ(OverriddenSlots(&code, &kitString, 0, 23), stringDestructor);
    EXPECT_EQ(OverriddenSlots(&id, &kitString, 0, 23), stringDestructor);
    EXPECT_EQ(OverriddenSlots(&civility, &kitString, 0, 23), stringDestructor);
    EXPECT_EQ(OverriddenSlots(&table, &kitString, 0, 23), stringDestructor);
    EXPECT_EQ(SlotOf(&Cid_type::GetMinLength), 24);
    EXPECT_EQ(SlotOf(&Cvide_interdit::GetMinLength), 24);

    const std::set<std::ptrdiff_t> calendarDestructor{15, 16};
    const altova::CSchemaDate kitDate;
    const altova::CSchemaYearMonth kitMonth;
    const Cdate_type date;
    const Cdate_heure_type stamp;
    const Cmois_type month;
    EXPECT_EQ(OverriddenSlots(&date, &kitDate, 0, 16), calendarDestructor);
    EXPECT_EQ(OverriddenSlots(&stamp, &kitDate, 0, 16), calendarDestructor);
    EXPECT_EQ(OverriddenSlots(&month, &kitMonth, 0, 16), calendarDestructor);
    EXPECT_EQ(SlotOf(&Cmois_type::GetMaxInclusive), 17);
    EXPECT_EQ(SlotOf(&Cmois_type::GetMinInclusive), 18);
}
