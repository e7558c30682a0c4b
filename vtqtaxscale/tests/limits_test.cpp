// Limits as any host may give them (huge, infinite, not a number, tiny,
// negative zero): the screen opens and shows each, Cancel and an OK without
// edits leave each as it was, and the increasing-limits check treats them as
// numbers compare.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "PrBaremeIR.h"
#include "dmqparams/param_ir.h"
#include "host.h"
#include "wyqmisc/wyqmisc.h"

namespace {

using namespace bareme_test;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Equal as values: NaN is NaN, and the sign of zero counts.
bool Same(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

// Digits grouped by three from the right, a space between groups.
std::string Grouped(const std::string& digits) {
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ' ';
    text += digits[i];
  }
  return text;
}

// The host's top limit (threshold 6), current and reference alike.
void SetTopLimit(double value) {
  ParamIRSingleton* p = ParamIRSingleton::GetInstance();
  p->Set(ParamIRSingleton::kSeuils + 6, value);
  p->Set(ParamIRSingleton::kReference + ParamIRSingleton::kSeuils + 6, value);
}

double TopLimit() { return ParamIRSingleton::GetInstance()->Seuil(6); }

TEST(BaremeLimitsTest, EveryTopLimitIsShownAndKeptUnlessEdited) {
  struct Case {
    double limit;
    std::string label;  // the fifth bracket's lower bound
    std::string shown;  // the limit's edit
  };
  const std::string zeros300(300, '0');
  const Case cases[] = {
      {9.3e16, "93 000 000 000 000 000", "93000000000000000 €"},
      {1e17, "100 000 000 000 000 000", "100000000000000000 €"},
      {-1e17, "-100 000 000 000 000 000", "-100000000000000000 €"},
      {1e18, "1 000 000 000 000 000 000", "1000000000000000000 €"},
      {92233720368547758.0, "92 233 720 368 547 760", "92233720368547760 €"},
      {1e300, Grouped("1" + zeros300), "1" + zeros300 + " €"},
      {DBL_MAX, Grouped("17976931348623157" + std::string(292, '0')),
       "17976931348623157" + std::string(292, '0') + " €"},
      {-DBL_MAX, "-" + Grouped("17976931348623157" + std::string(292, '0')),
       "-17976931348623157" + std::string(292, '0') + " €"},
      {kInf, "infini", "inf €"},
      {-kInf, "-infini", "-inf €"},
      {kNaN, "indéfini", "nan €"},
      {DBL_TRUE_MIN, "0", "0 €"},
      {-0.0, "0", "-0 €"},
      {158122.5, "158 122,50", "158122 €"},
      {370000000000001.0, "370 000 000 000 001", "370000000000001 €"},
      {360000000000000.25, "360 000 000 000 000,25", "360000000000000 €"},
  };
  enum class End { kCancel, kOk, kClosed };
  for (const Case& c : cases) {
    for (const End end : {End::kCancel, End::kOk, End::kClosed}) {
      const std::string what = c.label + (end == End::kCancel ? " cancel" : end == End::kOk ? " OK" : " closed");
      Host host;
      SetTopLimit(c.limit);
      const bool increasing = c.limit > 73516;
      bool accepted = false;
      host.Run([&](TPrBaseForm& d) {
        EXPECT_EQ(d.Control<TLabel>("o_ID42CST_TrancheInf4")->Caption, c.label) << what;
        auto* edit = d.Control<TcxEditNum>("o_ID42CST_TRANCHE_IMPOT_6");
        EXPECT_TRUE(Same(edit->Value(), c.limit)) << what << ": " << edit->Value();
        EXPECT_EQ(edit->DisplayText(), c.shown) << what;
        switch (end) {
          case End::kCancel: d.Control<TButton>("BoutonAnnuler")->Click(); break;
          case End::kClosed: EXPECT_TRUE(d.getFormView()->Close()) << what; break;
          case End::kOk:
            accepted = d.Ok();
            EXPECT_EQ(accepted, increasing) << what;
            if (!accepted) {
              EXPECT_TRUE(edit->Focused()) << what;
              ASSERT_EQ(wyq::misc::Statements().size(), 1u) << what;
              d.Cancel();
            }
            break;
        }
      });
      EXPECT_TRUE(Same(TopLimit(), c.limit)) << what << ": " << TopLimit();
      EXPECT_FALSE(host.report.isModified()) << what;
    }
  }
}

// A limit that is no number breaks the order wherever it stands: OK is
// refused with the focus on that limit, until a number is typed in its place.
TEST(BaremeLimitsTest, ALimitThatIsNoNumberTakesTheFocusUntilReplaced) {
  struct Case {
    size_t threshold;
    const char* edit;
  };
  const Case cases[] = {
      {3, "o_ID42CST_TRANCHE_IMPOT_3"},
      {4, "o_ID42CST_TRANCHE_IMPOT_4"},
      {5, "o_ID42CST_TRANCHE_IMPOT_5"},
      {6, "o_ID42CST_TRANCHE_IMPOT_6"},
  };
  for (const Case& c : cases) {
    Host host;
    ParamIRSingleton* p = ParamIRSingleton::GetInstance();
    p->Set(ParamIRSingleton::kSeuils + c.threshold, kNaN);
    p->Set(ParamIRSingleton::kReference + ParamIRSingleton::kSeuils + c.threshold, kNaN);
    host.Run([&](TPrBaseForm& d) {
      EXPECT_FALSE(d.Ok()) << c.edit;
      EXPECT_TRUE(d.Control<TcxEditNum>(c.edit)->Focused()) << c.edit;
      EXPECT_FALSE(d.Ok()) << c.edit << ": the second time";
      EXPECT_TRUE(d.Control<TcxEditNum>(c.edit)->Focused()) << c.edit;
      d.Control<TcxEditNum>(c.edit)->TypeText(std::to_string(static_cast<long long>(kSeuils[c.threshold])));
      EXPECT_TRUE(d.Ok()) << c.edit;
    });
    EXPECT_EQ(p->Seuil(c.threshold), kSeuils[c.threshold]) << c.edit;
    EXPECT_TRUE(host.report.isModified()) << c.edit;
    EXPECT_EQ(wyq::misc::Statements().size(), 2u) << c.edit;
  }
}

}  // namespace
