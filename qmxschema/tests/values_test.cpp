// The schema's simple types and enumerations: constructors under the
// validation switch, facets, text forms, and every enumeration table.
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "QMX_mapping/CValidator.h"
#include "QMX_mapping/all.h"
#include "QMX_mapping/meta.h"
#include "switch_guard.h"

using namespace QMX_mapping;

namespace {

// "ok:<text form>" or the text of the exception thrown.
std::string Outcome(const std::function<std::string()>& build) {
    // The order of the handlers matters: CXmlException is also a CAltovaException (the Exceptions
    // test below catches one as the other), so with the base handler first a validation error
    // would come out as "kit:" and match no kInvalid.
    try {
        return "ok:" + build();
    } catch (const altova::CXmlException& e) {
        return "xml:" + e.GetInfo();
    } catch (const altova::CAltovaException& e) {
        return "kit:" + e.GetInfo();
    }
}

// Goes through the schema's table of value types by class name, so one table of cases can cover
// many classes without a template. The type's own fromText does the parse, and Outcome turns a
// throw into text.
std::string FromText(const char* type, const char* text) {
    const QMX_mapping::meta::ValueTypeInfo* info = QMX_mapping::meta::FindValueType(type);
    if (info == nullptr) {
        ADD_FAILURE() << "no value type " << type;
        // Each Outcome result starts with "ok:", "xml:" or "kit:", so this bare empty string also
        // fails the caller's comparison instead of passing for an empty value.
        return "";
    }
    return Outcome([&] { return info->fromText(text); });
}

// The prefix is part of the expectation: it tells a value refused by validation from a text that
// could not be parsed, which comes out as "kit:".
const std::string kInvalid = "xml:Validation error";

// A kit string emptied through the kit: its empty flag set.
altova::CSchemaString Emptied() {
    // Starts from a text with content so that Empty() has something to clear. The result differs
    // from CSchemaString(""): the matrix below expects Cid_type to refuse that one with the switch
    // on and to accept this one.
    altova::CSchemaString value("text");
    value.Empty();
    return value;
}

}  // namespace

// Expects to find the switch on, so it relies on earlier tests in the process having put it back,
// which SwitchGuard does for those that use it.
TEST(Validator, OneInstanceStartingOn) {
    CValidator* first = CValidator::GetInstance();
    EXPECT_EQ(first, CValidator::GetInstance());
    EXPECT_TRUE(first->GetState());
    first->SetState(false);
    EXPECT_FALSE(CValidator::GetInstance()->GetState());
    // This test changes the switch without a guard, and the instance is shared by the whole
    // process: left off, the validation checks of later tests would change their outcome.
    first->SetState(true);
}

namespace {

// Writes to stderr because the death test matches its pattern against what the child process wrote
// there. It calls GetInstance itself, so the state printed is that of whichever instance exists
// this late.
void ReportStateAtExit() {
    std::fprintf(stderr, "state after exit: %d\n", CValidator::GetInstance()->GetState() ? 1 : 0);
}

}  // namespace

// The library's exit routine destroys the instance and marks it gone: a call
// made after it (here from an exit handler that runs later) gets a new
// instance, on, never the destroyed one.
TEST(ValidatorDeathTest, DestroyedAtExitAndMadeAnewAfterwards) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: the first call below
    // Exit handlers run in the reverse order of their registration. ReportStateAtExit is
    // registered before the child's first GetInstance call, so it runs after an exit routine
    // registered by that call. The switch is set off before the exit, so the expected 1 can come
    // from a new instance, not from the old one.
    EXPECT_EXIT(
        {
            std::atexit(&ReportStateAtExit);
            CValidator::GetInstance()->SetState(false);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "state after exit: 1");
}

// Switch x construction: every constructor validates while the switch is on,
// none while it is off; parse failures come whatever the switch.
TEST(Validator, SwitchAndConstructionMatrix) {
    // One construction with its two expected outcomes. The builder is stored as a function, not as
    // a value, because it has to run again under each state of the switch and may throw.
    struct Case {
        const char* what;
        std::function<std::string()> build;
        std::string whenOn;
        std::string whenOff;
    };
    // Age 200 is above the maximum of 150: refused when on, "ok:200" when off. "12a" fails in the
    // parse, before any facet, so both columns agree. An embedded NUL ends the text, hence "x"
    // from three bytes. Month 2200-01 passes in both states. The amount prints .67 because doubles
    // of that size are 1/64 apart: the nearest to .678 is 43/64, or .671875.
    const Case cases[] = {
        {"age from text 200", [] { return std::string(Cage_type("200")); }, kInvalid, "ok:200"},
        {"age from std::string", [] { return std::string(Cage_type(std::string("-1"))); }, kInvalid, "ok:-1"},
        {"age from number", [] { return std::string(Cage_type(int64_t{151})); }, kInvalid, "ok:151"},
        {"age from kit value", [] { return std::string(Cage_type(altova::CSchemaLong(int64_t{150}))); }, "ok:150", "ok:150"},
        {"age default", [] { return std::string(Cage_type()); }, "ok:", "ok:"},
        {"age from 12a", [] { return std::string(Cage_type("12a")); }, "kit:Values are not convertable", "kit:Values are not convertable"},
        {"career age 13", [] { return std::string(Cage_debut_carriere_type("13")); }, kInvalid, "ok:13"},
        {"career age 151", [] { return std::string(Cage_debut_carriere_type("151")); }, kInvalid, "ok:151"},
        {"retirement age 35", [] { return std::string(Cage_depart_retraite_type(int64_t{35})); }, "ok:35", "ok:35"},
        {"bool oui", [] { return std::string(Cbool_type("oui")); }, kInvalid, "ok:oui"},
        {"bool std::string NON", [] { return std::string(Cbool_type(std::string("NON"))); }, "ok:NON", "ok:NON"},
        {"bool copy non", [] { return std::string(Cbool_type(altova::CSchemaString("non"))); }, kInvalid, "ok:non"},
        {"bool from empty text", [] { return std::string(Cbool_type("")); }, kInvalid, "ok:"},
        {"bool copy of a parsed empty text", [] { return std::string(Cbool_type(altova::CSchemaString(""))); }, kInvalid, "ok:"},
        {"bool copy of an emptied value", [] { return std::string(Cbool_type(Emptied())); }, "ok:", "ok:"},
        {"derived enum", [] { return std::string(CtableauType("autre")); }, kInvalid, "ok:autre"},
        {"derived enum value", [] { return std::string(CtableauType("AUCUN")); }, "ok:AUCUN", "ok:AUCUN"},
        {"vide_autorise x", [] { return std::string(Cvide_autorise("x")); }, kInvalid, "ok:x"},
        {"vide_autorise empty", [] { return std::string(Cvide_autorise("")); }, "ok:", "ok:"},
        {"id empty text", [] { return std::string(Cid_type("")); }, kInvalid, "ok:"},
        {"id empty std::string", [] { return std::string(Cid_type(std::string())); }, kInvalid, "ok:"},
        {"id copy of a parsed empty text", [] { return std::string(Cid_type(altova::CSchemaString(""))); }, kInvalid, "ok:"},
        {"id copy of an emptied value", [] { return std::string(Cid_type(Emptied())); }, "ok:", "ok:"},
        {"id copy of an empty kit text", [] { return std::string(Cid_type(altova::CSchemaString(std::string()))); }, "ok:", "ok:"},
        {"id default", [] { return std::string(Cid_type()); }, "ok:", "ok:"},
        {"id one byte", [] { return std::string(Cid_type(std::string("x\0y", 3))); }, "ok:x", "ok:x"},
        {"vide_interdit empty text", [] { return std::string(Cvide_interdit("")); }, kInvalid, "ok:"},
        {"vide_interdit copy of an emptied value", [] { return std::string(Cvide_interdit(Emptied())); }, "ok:", "ok:"},
        {"free text empty", [] { return std::string(Cstring_optionnel_type("")); }, "ok:", "ok:"},
        {"date letters", [] { return std::string(Cdate_type("abc")); }, "kit:Format error", "kit:Format error"},
        {"month out of range", [] { return std::string(Cmois_type("2200-01")); }, "ok:2200-01", "ok:2200-01"},
        {"amount beyond digits", [] { return std::string(Cmontant_type(123456789012345.678)); }, "ok:123456789012345.67", "ok:123456789012345.67"},
        {"version prefix", [] { return std::string(CversionType("2.41")); }, kInvalid, "ok:2.41"},
    };
    for (bool on : {true, false}) {
        // Made inside the loop so that each pass sets its own state and hands back the earlier one
        // before the next pass starts.
        SwitchGuard guard(on);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (on ? " (on)" : " (off)"));
            EXPECT_EQ(Outcome(c.build), on ? c.whenOn : c.whenOff);
        }
    }
}

TEST(Validator, AssignmentNeverValidates) {
    SwitchGuard on(true);
    // A valid age, built with the switch on, to be the target that later receives a value its
    // constructor would refuse.
    Cage_type age(int64_t{10});
    {
        // The block limits the guard's life. An age of 200 can be built only while the switch is
        // off, and the end of the block turns it on again for the checks that follow.
        SwitchGuard off(false);
        Cage_type tooOld(int64_t{200});
        age = tooOld;
    }
    // The switch is on again here and the age still holds 200: an object's content is not checked
    // again when the switch changes or when its text is read.
    EXPECT_EQ(std::string(age), "200");
    Ccivilite_type_code civility;
    {
        SwitchGuard off(false);
        civility = Ccivilite_type_code("NON");
    }
    EXPECT_EQ(std::string(civility), "NON");  // turning the switch on checks nothing later
    // The cast picks the constructor that takes a kit string. Without it the argument would have
    // the class's own type, and the copy constructor would be chosen instead.
    EXPECT_THROW(Ccivilite_type_code copy(static_cast<const altova::CSchemaString&>(civility)),
                 altova::CXmlException);  // building a new value from it does
}

TEST(SimpleTypes, IntegerFacets) {
    SwitchGuard on(true);
    // The class is given by name because FromText looks it up in the schema's table.
    struct Case {
        const char* type;
        const char* text;
        std::string outcome;
    };
    // The outcome prints the parsed number, not the text given: "05" gives 5, "007" gives 7 and "
    // -12 " loses its spaces. Limits are inclusive, so 150 passes and 151 does not. 2147483648 is
    // one more than a signed 32-bit integer holds, so it fails as a parse error, not as a facet.
    const Case cases[] = {
        {"Cage_type", "150", "ok:150"},       {"Cage_type", "0", "ok:0"},
        {"Cage_type", "151", kInvalid},       {"Cage_type", "-1", kInvalid},
        {"Cjour_type", "31", "ok:31"},        {"Cjour_type", "32", kInvalid},
        {"Cjour_type", "05", "ok:5"},         {"Cbuild_type", "0", kInvalid},
        {"Cbuild_type", "999", "ok:999"},     {"Cbuild_type", "007", "ok:7"},
        {"CordreType", "1", "ok:1"},          {"CordreType", "3", kInvalid},
        {"Cordre_deces_num_type", "0", kInvalid},
        {"Cnombre_enfants_type", "30", "ok:30"}, {"Cnombre_enfants_type", "31", kInvalid},
        {"Centier_non_negatif_type", "-5", "ok:-5"},
        {"Centier_non_negatif_optionnel_type", " -12 ", "ok:-12"},
        {"Cannee_type", "-2147483648", "ok:-2147483648"},
        {"Cannee_type", "2147483648", "kit:Values are not convertable"},
        {"Cage_debut_carriere_type", "14", "ok:14"},
        {"Cage_depart_retraite_type", "34", kInvalid},
        {"Cage_type", "12 ", "ok:12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.text);
        EXPECT_EQ(FromText(c.type, c.text), c.outcome);
    }
    // The facets are read from default-constructed objects, which hold no value and so construct
    // without an error even while the switch is on.
    EXPECT_EQ(Cage_type().GetMaxInclusive().GetValue(), 150);
    EXPECT_EQ(Cage_debut_carriere_type().GetMinInclusive().GetValue(), 14);
    EXPECT_EQ(Cage_debut_carriere_type().GetMaxInclusive().GetValue(), 150);
    EXPECT_EQ(Cbuild_type().GetMinInclusive().GetValue(), 1);
    // Built with the switch off, a derived age passes its own check later.
    SwitchGuard off(false);
    // 200 is beyond the maximum of 150 read just above, so this object needs the switch off to
    // exist. The switch is still off when Validate is called. At the end of the test the two
    // guards are destroyed in reverse order, which brings back the state from before the first.
    Cage_debut_carriere_type old("200");
    EXPECT_NO_THROW(old.Validate());
}

TEST(SimpleTypes, DecimalFormsUnderAnyLocale) {
    struct Case {
        const char* type;
        const char* text;
        const char* printed;
    };
    // A comma is read as the decimal sign, and the number ends at the first character that does
    // not belong to it: "1e3" gives 1.00 and "abc" gives 0.00. -0.125 is exact in binary, so it is
    // a tie and rounds to the even digit, -0.12. The empty text stays empty instead of becoming
    // zero.
    const Case cases[] = {
        {"Cmontant_type", "1234.5", "1234.50"},   {"Cmontant_type", "12,5", "12.50"},
        {"Cmontant_type", "1e3", "1.00"},         {"Cmontant_type", "abc", "0.00"},
        {"Cmontant_type", "-0.125", "-0.12"},     {"Ctaux_type", "0.035", "0.03500000000"},
        {"Cpourcent_type", "12.34567", "12.3457"}, {"Cchange_type", "1", "1.00000000"},
        {"Cquantite_type", "2.5", "2.50000"},     {"Cscore_type", "-1", "-1.00000"},
        {"Cvp_type", " 100,123456 ", "100.12346"}, {"Cmontant_type", "", ""},
    };
    // Copied into a string because the buffer setlocale returns may be overwritten by the next
    // call to it.
    std::string old = std::setlocale(LC_ALL, nullptr);
    // The French locale writes a comma as its decimal sign, so a conversion that followed the
    // process's locale would show here as "1234,50".
    for (const char* locale : {"C", "fr_FR.UTF-8"}) {
        // A null result means that the locale is not installed on this machine. The locale in
        // force is then unchanged, and the pass is skipped rather than failed.
        if (std::setlocale(LC_ALL, locale) == nullptr) {
            continue;
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.type + " " + c.text);
            EXPECT_EQ(FromText(c.type, c.text), std::string("ok:") + c.printed);
        }
        EXPECT_EQ(std::string(Cmontant_type(1234.5)), "1234.50");
    }
    // The locale belongs to the whole process. The printf comparison in a later test needs a point
    // as decimal sign, so it must be put back.
    std::setlocale(LC_ALL, old.c_str());
    // The digit counts are the schema's declared facets. The total is not a limit on construction:
    // the matrix above accepts an amount of 17 digits where 14 are declared.
    EXPECT_EQ(Cmontant_type().GetTotalDigits(), 14);
    EXPECT_EQ(Cmontant_type().GetFractionDigits(), 2);
    EXPECT_EQ(Cchange_type().GetTotalDigits(), 18);
    EXPECT_EQ(Cchange_type().GetFractionDigits(), 8);
    EXPECT_EQ(std::string(Cmontant_type()), "");
}

namespace {

// Gives the same signature, double to string, to each decimal class, so that a table can hold
// plain function pointers to them.
template <class T>
std::string Printed(double value) {
    return std::string(T(value));
}

}  // namespace

// Each decimal type writes what printf writes with its format in the C
// locale, for any finite double.
TEST(SimpleTypes, DecimalFormsAreThePrintfFormsOfTheirTable) {
    // The format serves as a label in the failure trace; the expected text is made from the number
    // of digits.
    struct Form {
        const char* format;
        int digits;
        std::string (*printed)(double);
    };
    const Form forms[] = {
        {"%.2lf", 2, &Printed<Cmontant_type>},  {"%.11lf", 11, &Printed<Ctaux_type>},
        {"%.8lf", 8, &Printed<Cchange_type>},   {"%.4lf", 4, &Printed<Cpourcent_type>},
        {"%.5lf", 5, &Printed<Cquantite_type>}, {"%.5lf", 5, &Printed<Cscore_type>},
        {"%.5lf", 5, &Printed<Cvp_type>},
    };
    for (const Form& form : forms) {
        // Chosen for the edges of rounding and size. 2.675 is stored slightly below itself, so two
        // digits give 2.67; -0.125 is an exact tie; 4.9e-324 is the smallest positive double and
        // prints as zeros; -0.0 must keep its sign.
        for (double value : {1234.5, -0.125, 2.675, 1e30, -DBL_MAX, 4.9e-324, -0.0}) {
            SCOPED_TRACE(std::string(form.format) + " of " + std::to_string(value));
            // The longest text is that of -DBL_MAX with 11 decimals: a sign, 309 digits, a point,
            // 11 digits and the final NUL make 323 bytes.
            char expected[400];
            // printf takes its decimal sign from the process's locale, so this reference is right
            // only while the C numeric locale is in force.
            std::snprintf(expected, sizeof expected, "%.*f", form.digits, value);
            EXPECT_EQ(form.printed(value), expected);
        }
    }
}

// An infinity or a NaN has no text that reads back as it: every member write
// of one, whatever the number type (a schema decimal type, the kit's double
// or decimal), is refused with "Out of range!" and leaves the element as it
// was.
TEST(SimpleTypes, NonFiniteNumbersAreRefusedByEveryWrite) {
    // Lets a write that returns nothing go through Outcome. A write that is not refused gives
    // "ok:", which fails the comparison with the expected error.
    const auto refused = [](const std::function<void()>& write) {
        return Outcome([&] {
            write();
            return std::string();
        });
    };
    for (double value : {double{INFINITY}, -double{INFINITY}, double{NAN}}) {
        SCOPED_TRACE(value);
        const std::string outOfRange = "kit:Out of range!";
        // Construction and conversion to text are both inside the build, so the check holds
        // whichever of the two throws.
        EXPECT_EQ(Outcome([&] { return std::string(Cmontant_type(value)); }), outOfRange);
        EXPECT_EQ(Outcome([&] { return std::string(Ctaux_type(value)); }), outOfRange);

        Cmontant_stock_type stock;
        // A good value written first, for the refused replacement below to leave intact.
        stock.Addvaleur(Cmontant_type(12.5));
        // Add, insert and replace are tried separately, on three members, since a refusal that
        // came after the element was created or cleared would leave a trace in the document.
        EXPECT_EQ(refused([&] { stock.Addvaleur_imposable(Cmontant_type(value)); }), outOfRange);
        EXPECT_EQ(refused([&] { stock.Insertfrais_reelsAt(Cmontant_type(value), 0); }), outOfRange);
        EXPECT_EQ(refused([&] { stock.ReplacevaleurAt(Cmontant_type(value), 0); }), outOfRange);
        // Neither refused write may leave an empty element behind, and the replaced member must
        // still read 12.50.
        EXPECT_FALSE(stock.Hasvaleur_imposable());
        EXPECT_FALSE(stock.Hasfrais_reels());
        EXPECT_EQ(std::string(stock.Getvaleur()), "12.50");

        // The same rule for members typed with the kit's own double and decimal, which do not pass
        // through a schema decimal class.
        Cindexation_montant_stock_type indexation;
        EXPECT_EQ(refused([&] { indexation.Addtaux(altova::CSchemaDouble(value)); }), outOfRange);
        EXPECT_EQ(indexation.GettauxCount(), 0);
        Cmontant_echeance_emprunt_type amount;
        EXPECT_EQ(refused([&] { amount.Addmontant(altova::CSchemaDecimal(value)); }), outOfRange);
        EXPECT_FALSE(amount.Hasmontant());

        // An element whose own content is the number. A refused assignment, by operator or by
        // Assign, must leave the earlier 1.00 in place.
        CKTerme_type term(Cmontant_type(1.0));
        EXPECT_EQ(refused([&] { term = Cmontant_type(value); }), outOfRange);
        EXPECT_EQ(refused([&] { term.Assign(altova::CSchemaDecimal(value)); }), outOfRange);
        EXPECT_EQ(std::string(term), "1.00");
        // The braces are needed: with parentheses, built(Cmontant_type(value)) would declare a
        // function with a parameter named value, and nothing would be constructed or thrown.
        EXPECT_EQ(refused([&] { CKTerme_type built{Cmontant_type(value)}; }), outOfRange);
    }
}

TEST(SimpleTypes, DatesAndMonths) {
    SwitchGuard on(true);
    // Both classes print a date alone when given a date alone: the date-and-time class adds no
    // time part.
    EXPECT_EQ(FromText("Cdate_type", "2007-03-05"), "ok:2007-03-05");
    EXPECT_EQ(FromText("Cdate_heure_type", "2007-03-05"), "ok:2007-03-05");
    EXPECT_EQ(FromText("Cdate_type", "0999-01-02"), "ok:0999-01-02");
    // Accepted with the switch on although the minimum reported below is 1900-01: a month's bounds
    // are published as facets and do not restrict its construction. The shape of the text does
    // count, so a month followed by a day is a format error.
    EXPECT_EQ(FromText("Cmois_type", "1899-12"), "ok:1899-12");
    EXPECT_EQ(FromText("Cmois_type", "2007-03-05"), "kit:Format error");
    EXPECT_EQ(FromText("Cdate_heure_type", "05/03/2007"), "kit:Format error");
    EXPECT_EQ(std::string(Cmois_type().GetMinInclusive()), "1900-01");
    EXPECT_EQ(std::string(Cmois_type().GetMaxInclusive()), "2100-12");
    EXPECT_TRUE(Cdate_type().IsNull());
}

namespace {

using Calendar = altova::CSchemaTypeCalendar;

// "ok" when the value converts to the kind (duration, time, day, month,
// month-day, year, year-month, date, date-time), else the exception's text.
std::string ConversionTo(const altova::CSchemaType& value, int kind) {
    // Taken by reference to the kit's base type, so one function serves dates, months and string
    // classes alike, each through its own conversions.
    const Calendar& calendar = *value.GetCalendarInterface();
    try {
        // The results are dropped because the conversion itself is what may throw. The case
        // numbers are the positions in the callers' expected lists, so a change of order here has
        // to be made in those lists too.
        switch (kind) {
            case 0: (void)static_cast<Calendar::CDuration>(calendar); break;
            case 1: (void)static_cast<Calendar::CTime>(calendar); break;
            case 2: (void)static_cast<Calendar::CDay>(calendar); break;
            case 3: (void)static_cast<Calendar::CMonth>(calendar); break;
            case 4: (void)static_cast<Calendar::CMonthDay>(calendar); break;
            case 5: (void)static_cast<Calendar::CYear>(calendar); break;
            case 6: (void)static_cast<Calendar::CYearMonth>(calendar); break;
            case 7: (void)static_cast<Calendar::CDate>(calendar); break;
            default: (void)static_cast<Calendar::CDateTime>(calendar); break;
        }
    } catch (const altova::CAltovaException& e) {
        return e.GetInfo();
    }
    return "ok";
}

}  // namespace

// A date converts to every kind but a duration and a time of day; a month to
// a month, a year and a year-month only. Reached through the values' kit part.
TEST(SimpleTypes, CalendarConversions) {
    const std::string no = "Types incompatible!";
    const Cdate_type date("2007-03-05");
    const Cdate_heure_type stamp("2007-03-05");
    const Cmois_type month("2007-03");
    // Each row refers to its value without copying it, so the objects must be declared before the
    // table and live as long as it does.
    const struct {
        const char* what;
        const altova::CSchemaType& value;
        std::vector<std::string> expected;
    } rows[] = {
        {"Cdate_type", date, {no, no, "ok", "ok", "ok", "ok", "ok", "ok", "ok"}},
        {"Cdate_heure_type", stamp, {no, no, "ok", "ok", "ok", "ok", "ok", "ok", "ok"}},
        {"Cmois_type", month, {no, no, no, "ok", no, "ok", "ok", no, no}},
    };
    for (const auto& row : rows) {
        // Nine kinds: 0 to 7 are the named cases of ConversionTo and 8 falls to its default, the
        // date-time.
        for (int kind = 0; kind < 9; ++kind) {
            EXPECT_EQ(ConversionTo(row.value, kind), row.expected[static_cast<std::size_t>(kind)])
                << row.what << " to conversion " << kind;
        }
    }
    // A date has no time of day, so its conversion to a date-time fills in midnight.
    const Calendar::CDateTime midnight = date;
    EXPECT_EQ(Calendar::Format(midnight, Calendar::k_DateTime), "2007-03-05T00:00:00");
    EXPECT_EQ(static_cast<Calendar::CYear>(month).year, 2007);
    EXPECT_EQ(date.CalendarType(), Calendar::k_Date);
    EXPECT_EQ(month.CalendarType(), Calendar::k_YearMonth);
}

// String and enumeration classes convert as the kit string does, through
// either face: their text read as the kind or number asked for.
TEST(SimpleTypes, StringClassesConvertAsKitStrings) {
    // These classes hold text, so a conversion is refused because the text does not parse as that
    // kind, not because the types are incompatible as in the test above.
    const std::string bad = "Format error";
    // The whole text must have the form of the kind asked for: "2007-03-05" reads as a date, kind
    // 7, but not as a year or a year-month, although it begins with one.
    const Cdate_optionnelle_type date("2007-03-05");
    const Ccivilite_type_code civility("MME");
    const struct {
        const char* what;
        const altova::CSchemaType& value;
        std::vector<std::string> expected;
    } rows[] = {
        {"Cdate_optionnelle_type", date, {bad, bad, bad, bad, bad, bad, bad, "ok", bad}},
        {"Ccivilite_type_code", civility, {bad, bad, bad, bad, bad, bad, bad, bad, bad}},
    };
    for (const auto& row : rows) {
        for (int kind = 0; kind < 9; ++kind) {
            EXPECT_EQ(ConversionTo(row.value, kind), row.expected[static_cast<std::size_t>(kind)])
                << row.what << " to conversion " << kind;
        }
    }
    EXPECT_EQ(static_cast<Calendar::CDate>(date).day, 5);
    // The value converts to a date and still reports no calendar kind, as it is a string. The
    // number face below does likewise: "42" reads as 42 while its numeric type is none.
    EXPECT_EQ(date.GetCalendarInterface()->CalendarType(), Calendar::k_none);

    const Cid_type id("42");
    const altova::CSchemaTypeNumber& number = *id.GetNumberInterface();
    EXPECT_EQ(number.ToLong(), 42);
    EXPECT_EQ(number.NumericType(), altova::CSchemaTypeNumber::k_none);
    // Written as a try block rather than with EXPECT_THROW so that the exception's text can be
    // compared too.
    try {
        (void)civility.GetNumberInterface()->ToInt64();
        ADD_FAILURE() << "an enumeration's text read as a number";
    } catch (const altova::CAltovaException& e) {
        EXPECT_EQ(e.GetInfo(), "Values are not convertable");
    }
}

TEST(SimpleTypes, TextsLengthsAndPatterns) {
    SwitchGuard on(true);
    // Patterns are declared but not applied on construction: "letters" does not match the
    // telephone pattern below, nor "2.4" the version pattern of three parts, and both pass with
    // the switch on.
    EXPECT_EQ(FromText("Cnum_tel_type", "letters"), "ok:letters");
    EXPECT_EQ(FromText("Cversion_complete_type", "2.4"), "ok:2.4");
    EXPECT_EQ(FromText("Cstring_optionnel_type", ""), "ok:");
    EXPECT_EQ(Cnum_tel_type::GetPatternCount(), 1);
    EXPECT_EQ(Cnum_tel_type::GetPatternValue(0), "[0-9 \\.\\-]{1,18}");
    EXPECT_EQ(Cversion_complete_type::GetPatternValue(0), "[0-9]\\.[0-9]\\.[0-9]{3}");
    // An index outside the list, past the end or negative, gives an empty string and no exception.
    EXPECT_EQ(Cversion_complete_type::GetPatternValue(1), "");
    EXPECT_EQ(Cversion_complete_type::GetPatternValue(-1), "");
    EXPECT_EQ(Cid_type().GetMinLength(), 1);
    EXPECT_EQ(Cvide_interdit().GetMinLength(), 1);
    // An empty value stays null when copied into another class, and the minimum length of 1 is not
    // held against it.
    EXPECT_TRUE(Cid_type(Ccode_type()).IsNull());
    // The text ends at the first NUL: five bytes go in and two are kept.
    EXPECT_EQ(std::string(Cid_type(std::string("ab\0cd", 5))), "ab");

    // A text of length zero with neither flag set is what the minimum length rejects.
    struct RawText : Cvide_interdit {
        // The base is default-constructed first, which passes its check, and the state is changed
        // afterwards through inherited members. The explicit Validate call below is therefore the
        // first to see it.
        RawText() {
            m_value.clear();
            SetFlags(false, false);
        }
    };
    RawText raw;
    EXPECT_THROW(raw.Validate(), altova::CXmlException);
}

// Every table: each value passes, near misses fail, the text "" only where listed.
TEST(Enumerations, EveryTableAcceptsItsValuesOnly) {
    SwitchGuard on(true);
    int enumerations = 0;
    int values = 0;
    for (int i = 0; i < QMX_mapping::meta::ValueTypeCount(); ++i) {
        const QMX_mapping::meta::ValueTypeInfo& type = QMX_mapping::meta::ValueTypes()[i];
        if (type.kind != QMX_mapping::meta::ValueKind::Enumeration) {
            continue;
        }
        ++enumerations;
        SCOPED_TRACE(type.name);
        // A set drops duplicates, so a size equal to valueCount proves that the table lists no
        // value twice.
        std::set<std::string> table(type.values, type.values + type.valueCount);
        EXPECT_EQ(table.size(), static_cast<std::size_t>(type.valueCount));
        for (int v = 0; v < type.valueCount; ++v) {
            ++values;
            std::string value = type.values[v];
            EXPECT_EQ(Outcome([&] { return type.fromText(value.c_str()); }), "ok:" + value);
            std::string lower = value;
            for (char& c : lower) {
                // Swaps the case of ASCII letters both ways, in spite of the variable's name, so
                // that a value written in small letters gets a near miss as well. Digits, signs
                // and bytes above 127 stay as they are.
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
            }
            for (const std::string& miss : {value + " ", " " + value, value + "X", lower,
                                            value.empty() ? std::string("x") : value.substr(1)}) {
                // A near miss may happen to be a listed value: a text without letters is unchanged
                // by the case swap, and one without its first character may be another entry. Such
                // misses are skipped, and the empty text has its own check below.
                if (table.count(miss) == 0 && !miss.empty()) {
                    EXPECT_EQ(Outcome([&] { return type.fromText(miss.c_str()); }), kInvalid) << miss;
                }
            }
        }
        // The parse of "" is a text of length zero, not an empty value: only
        // a table that lists the empty text takes it.
        EXPECT_EQ(Outcome([&] { return type.fromText(""); }), table.count("") != 0 ? "ok:" : kInvalid);
    }
    // Exact totals, so that a type or a value added to or lost from the tables shows up here. The
    // census at the end of the file holds the same figures and has to change with them.
    EXPECT_EQ(enumerations, 145);
    EXPECT_EQ(values, 1076);
}

TEST(Enumerations, SpecialTables) {
    SwitchGuard on(true);
    // "ARRCO unifié" matches as the Windows-1252 byte E9 only.
    EXPECT_NO_THROW(Ccode_caisse_code("ARRCO unifi\xE9"));
    // The same letter as the two bytes of UTF-8 is refused, as is a plain e: the comparison is
    // made on bytes, with no conversion of encoding.
    EXPECT_THROW(Ccode_caisse_code("ARRCO unifi\xC3\xA9"), altova::CXmlException);
    EXPECT_THROW(Ccode_caisse_code("ARRCO unifie"), altova::CXmlException);
    // Twelve bytes is the length of that name with its last letter as a single byte; in UTF-8 it
    // would be thirteen.
    EXPECT_EQ(std::strlen(Ccode_caisse_code::kValues[16]), 12u);
    // With 98 entries the last index is 97, the one read on the next line.
    EXPECT_EQ(std::size(Ccode_caisse_code::kValues), 98u);
    EXPECT_STREQ(Ccode_caisse_code::kValues[97], "CONV_COLL");
    EXPECT_TRUE(Cannexe_type_code::IsValid("annexe_32"));
    EXPECT_FALSE(Cannexe_type_code::IsValid("annexe_33"));
    // Two tables with similar names differ by this value, so neither can stand in for the other.
    EXPECT_TRUE(Cacces_droit_type_code::IsValid("DEFAUT"));
    EXPECT_FALSE(Cacces_type_code::IsValid("DEFAUT"));
    EXPECT_EQ(std::size(CversionType::kValues), 1u);
    // Derived enumerations repeat their base's table.
    for (const char* derived : {"CtableauType", "Ctype_rachatType", "Cresultat_detailleType",
                                "Cresultat_typeType"}) {
        const QMX_mapping::meta::ValueTypeInfo* d = QMX_mapping::meta::FindValueType(derived);
        // ASSERT leaves the test here, which keeps the null pointer from being followed on the
        // next line.
        ASSERT_NE(d, nullptr);
        const QMX_mapping::meta::ValueTypeInfo* b = QMX_mapping::meta::FindValueType(d->base);
        ASSERT_NE(b, nullptr) << derived;
        // The counts must agree before the loop, which uses one index for both arrays.
        ASSERT_EQ(d->valueCount, b->valueCount);
        for (int i = 0; i < d->valueCount; ++i) {
            EXPECT_STREQ(d->values[i], b->values[i]);
        }
    }
}

namespace {

// Which of the enumeration constructors a class has: "default", "C string",
// "kit string" (the copying one) and "std::string".
template <class C>
std::string Constructors() {
    std::string set;
    auto add = [&set](bool has, const char* name) {
        // Adds a separator only when a name is already there: "default", then "default, C string".
        // The order of the calls below is thus part of the text that the expected strings must
        // match.
        if (has) set += set.empty() ? name : std::string(", ") + name;
    };
    // Each trait asks whether the construction compiles, so nothing is built or validated and the
    // switch plays no part.
    add(std::is_default_constructible_v<C>, "default");
    add(std::is_constructible_v<C, const char*>, "C string");
    add(std::is_constructible_v<C, const altova::CSchemaString&>, "kit string");
    add(std::is_constructible_v<C, std::string>, "std::string");
    return set;
}

}  // namespace

// The four derived enumerations have the default and C-string constructors
// only; their bases, like every other enumeration, all four.
TEST(Enumerations, ConstructorSets) {
    const std::string all = "default, C string, kit string, std::string";
    const std::string derived = "default, C string";
    // The class is a template argument, so it cannot be looped over: each row names it twice, as a
    // label and as the type, and keeps the result as a string.
    const struct {
        const char* name;
        std::string constructors;
        std::string expected;
    } cases[] = {
        {"CtableauType", Constructors<CtableauType>(), derived},
        {"Ctype_rachatType", Constructors<Ctype_rachatType>(), derived},
        {"Cresultat_detailleType", Constructors<Cresultat_detailleType>(), derived},
        {"Cresultat_typeType", Constructors<Cresultat_typeType>(), derived},
        {"Ctableau_type_code", Constructors<Ctableau_type_code>(), all},
        {"Ctype_rachat_code", Constructors<Ctype_rachat_code>(), all},
        {"Cresultat_detaille_type_code", Constructors<Cresultat_detaille_type_code>(), all},
        {"Cresultat_type_code", Constructors<Cresultat_type_code>(), all},
        {"Ccivilite_type_code", Constructors<Ccivilite_type_code>(), all},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.constructors, c.expected) << c.name;
    }
}

// Exceptions thrown inside libqmxschema and libaltova are caught by type here.
TEST(Exceptions, CaughtAcrossTheLibraryBoundary) {
    SwitchGuard on(true);
    const QMX_mapping::meta::ValueTypeInfo* age = QMX_mapping::meta::FindValueType("Cage_type");
    // A try block, since the code and the text of the exception are examined as well as its type.
    try {
        age->fromText("200");
        FAIL() << "no exception";
    } catch (const altova::CXmlException& e) {
        EXPECT_EQ(e.GetCode(), 0);
        EXPECT_STREQ(e.what(), "Validation error");
    }
    // The same failure caught by each of its base types. This works across the libraries only if
    // they and this program agree on the identity of the exception types.
    EXPECT_THROW(age->fromText("200"), altova::CAltovaException);
    EXPECT_THROW(age->fromText("200"), std::exception);
    try {
        age->fromText("x");
        FAIL() << "no exception";
    } catch (const altova::CXmlException&) {
        // This handler has to come before the one for the base type, which would otherwise also
        // take a validation error and hide the wrong type.
        FAIL() << "a parse failure is not a validation error";
    } catch (const altova::CAltovaException& e) {
        EXPECT_EQ(e.GetInfo(), "Values are not convertable");
    }
}

TEST(Census, ValueTypesOfTheSchema) {
    int simple = 0;
    int enumerations = 0;
    int values = 0;
    for (int i = 0; i < QMX_mapping::meta::ValueTypeCount(); ++i) {
        // The conditional below selects which counter to increase. A kind other than Simple counts
        // as an enumeration, so the two totals add up to the whole table: 44 and 145 make 189.
        const QMX_mapping::meta::ValueTypeInfo& type = QMX_mapping::meta::ValueTypes()[i];
        (type.kind == QMX_mapping::meta::ValueKind::Simple ? simple : enumerations) += 1;
        // Added for simple types too, unlike in the enumeration test. The total is the same 1076
        // there, so simple types are expected to list no values.
        values += type.valueCount;
    }
    EXPECT_EQ(simple, 44);
    EXPECT_EQ(enumerations, 145);
    EXPECT_EQ(values, 1076);
}
