// The kit context guard and the switches.
#include <gtest/gtest.h>

#include "test_qmx.h"

using qmxtest::Adaptateur;

namespace {

// The thread's value goes from 77 to a, to a again, then to b, and must come back through a to 77.
TEST(Context, GuardsNestAndRestoreOnce) {
  Adaptateur a("");
  Adaptateur b("");
  MappingXML::SetContext(77);
  {
    MappingXML_Context outer(a);
    EXPECT_EQ(MappingXML::GetContext(), reinterpret_cast<intptr_t>(&a));
    {
      MappingXML_Context inner(a);  // already a's: restores nothing
      MappingXML_Context other(b);
      EXPECT_EQ(MappingXML::GetContext(), reinterpret_cast<intptr_t>(&b));
      other.fin_Context();
      EXPECT_EQ(MappingXML::GetContext(), reinterpret_cast<intptr_t>(&a));
      // The destructor of other is a third end at the closing brace, and it must change nothing
      // either.
      other.fin_Context();  // a second end restores nothing more
      EXPECT_EQ(MappingXML::GetContext(), reinterpret_cast<intptr_t>(&a));
    }
    EXPECT_EQ(MappingXML::GetContext(), reinterpret_cast<intptr_t>(&a));
  }
  EXPECT_EQ(MappingXML::GetContext(), 77);
}

// The throw comes from MakeMessage, before AddError reaches its own fin_Context, so only the
// guard's destructor can bring back 5.
TEST(Context, HelpersRestoreTheContextWhenTheyThrow) {
  Adaptateur a("");
  MappingXML::SetContext(5);
  // Must follow the construction of a, which switches validation off.
  QMX_mapping::CValidator::GetInstance()->SetState(true);
  EXPECT_THROW(a.AddError("texte", "GRAVE"), altova::CXmlException);
  // The switch is process-wide, so it is put back off for the tests that run after this one.
  QMX_mapping::CValidator::GetInstance()->SetState(false);
  EXPECT_EQ(MappingXML::GetContext(), 5);
}

TEST(Switches, ScopeFlagsEightBringTwo) {
  Adaptateur a("");
  // 8 gains bit 2 and reads 10, 9 reads 11, while 3 and 0 have no bit 8 and stay as set.
  for (const auto& [set, read] : {std::pair{8, 10}, {3, 3}, {0, 0}, {9, 11}}) {
    a.SetPerimetre(set);
    EXPECT_EQ(a.GetPerimetre(), read) << set;
  }
}

TEST(Switches, ConstructingAManagerTurnsValidationOff) {
  // Switched on first, so that the check below proves the constructor's effect.
  QMX_mapping::CValidator::GetInstance()->SetState(true);
  Adaptateur a("");
  EXPECT_FALSE(QMX_mapping::CValidator::GetInstance()->GetState());
  EXPECT_NO_THROW(MakeMessage("texte", "GRAVE"));
}

TEST(Switches, DefaultsOfANewManager) {
  Adaptateur a("<qmx/>");
  EXPECT_EQ(a.GetDataIn(), "<qmx/>");
  EXPECT_FALSE(a.GetModeCreation());
  EXPECT_TRUE(a.GetModeString());
  EXPECT_EQ(a.GetModeMapping(), MappingXML::MODE_ENTREE_SORTIE);
  // 4 is EXCEPTION_REPONSE: by default a failure is written into the response.
  EXPECT_EQ(a.GetModeException(), 4);
  EXPECT_FALSE(a.getValidationChargement());
  EXPECT_FALSE(a.GetActiveTransformIn());
  EXPECT_FALSE(a.GetActiveTransformOut());
  EXPECT_EQ(a.GetVersionOut(), "");
  EXPECT_EQ(MappingXML::sEncoding, "ISO-8859-1");
}

}  // namespace
