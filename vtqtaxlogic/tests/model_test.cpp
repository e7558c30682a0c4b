/*
 * Drives the model through CreeModelBaremeIR, as the host does, on letter lists and resource texts
 * built in each test. The tax parameters and the assertion reports are shared by the whole
 * process, so a test sets the thresholds it reads and clears the reports it counts. The export
 * test looks at the loaded library itself, and the final one hides that library while a model is
 * being made.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

#include "dmqparams/param_ir.h"
#include "tmdBaremeIR.h"
#include "wyq/assert.h"
#include "wyq/loader_hiding.h"

namespace {

// This has to equal the name the model asks for: the label texts are filed under it, and hiding
// the library works by it.
constexpr const char* kModelLibrary = "libvtqtaxlogic.so";

// Indices 3 to 6 are the ones the model turns into the tokens #TRANCHE_INF1# to #TRANCHE_INF4#.
void SetThresholds(double t3, double t4, double t5, double t6) {
  ParamIRSingleton* p = ParamIRSingleton::GetInstance();
  p->Set(3, t3);
  p->Set(4, t4);
  p->Set(5, t5);
  p->Set(6, t6);
}

std::string TextOf(structListeLettres* list, int16_t letter) {
  structListeLettres* l = CherchePremiereLettre(list, letter);
  return l != nullptr && l->texte != nullptr ? l->texte : "<none>";
}

TEST(BaremeModelTest, LabelsFollowTheThresholds) {
  SetThresholds(10084, 25710, 73516, 158122);
  TInfoBarem info("Vestra");
  info.getRessourceManager()->SetTexte(kModelLibrary, 12001, "De #TRANCHE_INF2#");
  info.getRessourceManager()->SetTexte(kModelLibrary, 12002, "Texte fixe");
  std::unique_ptr<TModelAbstract> model(CreeModelBaremeIR(&info));
  EXPECT_EQ(info.getCouleur(), 0xEFF4F7u);

  TListeLettres labels;
  // Letter 12009 has no resource text, so its label must come out empty.
  for (int16_t id : {12001, 12002, 12009}) AjouteLettre(labels.address(), id, "", 0, 0, 1, 0);
  model->MajLibelleStatic(labels.get());
  EXPECT_EQ(TextOf(labels.get(), 12001), "De 25 710");
  EXPECT_EQ(TextOf(labels.get(), 12002), "Texte fixe");
  EXPECT_EQ(TextOf(labels.get(), 12009), "");

  // The same model must pick up the new amount at the next refresh. A whole amount shows no
  // decimals, while 26000.5 shows two.
  ParamIRSingleton::GetInstance()->Set(4, 26000.5);
  model->MajLibelleStatic(labels.get());
  EXPECT_EQ(TextOf(labels.get(), 12001), "De 26 000,50");
  EXPECT_TRUE(model->getStaticsManager().Has("#TRANCHE_INF4#"));
  model->MajLibelleStatic(nullptr);
}

TEST(BaremeModelTest, TransfersTheConstantsBothWays) {
  SetThresholds(100, 200, 300, 400);
  // Index 9 lies outside the four limits; letter 6134 carries it, while letter 6272 carries index
  // 4.
  ParamIRSingleton::GetInstance()->Set(7 + 2, 11);
  TInfoBarem info;
  std::unique_ptr<TModelAbstract> model(CreeModelBaremeIR(&info));
  TListeLettres values;
  AjouteLettre(values.address(), 6272, "", 0, 0, 1, 0);
  AjouteLettre(values.address(), 6134, "", 0, 0, 1, 0);
  model->DonneesVersLettrage(values.get(), nullptr);
  EXPECT_EQ(TextOf(values.get(), 6272), "200");
  EXPECT_EQ(TextOf(values.get(), 6134), "11");

  // The edit changes only the letter's text; the parameter stays at 200 until the transfer back
  // parses "250".
  ChangeTexteLettre(CherchePremiereLettre(values.get(), 6272), "250");
  model->LettrageVersDonnees(values.get(), nullptr);
  EXPECT_EQ(ParamIRSingleton::GetInstance()->Seuil(4), 250);
  model->LettrageVersDonnees(nullptr, nullptr);
}

TEST(BaremeModelTest, SelectMarksEveryLetterAndTheRestAnswersTrivially) {
  // Reports accumulate across tests, so they are cleared before the model is made; otherwise the
  // final check could count an earlier one.
  wyq::Assert::ClearReports();
  TInfoBarem info;
  std::unique_ptr<TModelAbstract> model(CreeModelBaremeIR(&info));
  TListeLettres list;
  for (int16_t id : {1, 2, 3}) AjouteLettre(list.address(), id, "x", 0, 0, 1, 0);
  model->Select(list.get());
  for (structListeLettres* l = list.first(); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    EXPECT_EQ(l->flag, 1);
    EXPECT_STREQ(l->texte, "x");
  }
  EXPECT_EQ(model->Controle(list.get()), 0);
  char buffer[] = "inchangé";
  char* text = buffer;
  EXPECT_EQ(model->DonneTexteMessage(nullptr, &text), buffer);
  EXPECT_TRUE(wyq::Assert::Reports().empty());  // the model's library was found
}

// What the host and its tools find in the model's library: the entry point
// and the model's own operations, the statics ones included.
TEST(BaremeModelTest, TheLibraryExportsTheModelsOperations) {
  Dl_info where{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&CreeModelBaremeIR), &where), 0);
  // RTLD_NOLOAD returns a handle only if the library is already in memory, so the symbols are
  // sought in the copy under test. It also takes a reference, which dlclose gives back.
  void* library = dlopen(where.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr) << where.dli_fname;
  // These are mangled names, so renaming one of these operations or changing its parameters breaks
  // the lookup. C1 and D1 denote the complete-object constructor and destructor.
  for (const char* symbol : {"CreeModelBaremeIR", "_ZN11TMdBaremeIRC1EP10TInfoBarem", "_ZN11TMdBaremeIRD1Ev",
                             "_ZN11TMdBaremeIR18InitStaticsManagerEv", "_ZN11TMdBaremeIR17MajStaticsManagerEv"}) {
    EXPECT_NE(dlsym(library, symbol), nullptr) << symbol;
  }
  dlclose(library);
}

}  // namespace

namespace {

TEST(BaremeModelTest, MissingModelLibraryIsReportedAndTheModelStillMade) {
  wyq::Assert::ClearReports();
  wyq::loader::HideLibraryForTests(kModelLibrary);
  TInfoBarem info;
  std::unique_ptr<TModelAbstract> model(CreeModelBaremeIR(&info));
  // The hiding is lifted before the first assertion, because a failing ASSERT leaves the test at
  // once and would keep the library hidden for later tests.
  wyq::loader::ClearHiddenForTests();
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(wyq::Assert::Reports().size(), 1u);
  const wyq::AssertReport& r = wyq::Assert::Reports()[0];
  EXPECT_EQ(r.expression, "hdll");
  EXPECT_EQ(r.unit, "appl/src/modele/BaremeIR/tmdBaremeIR");
  // 62 is the literal the constructor passes, so moving code in the model's source does not change
  // it.
  EXPECT_EQ(r.line, 62);
  EXPECT_EQ(r.level, 3);
  EXPECT_EQ(r.severity, "error");
  EXPECT_EQ(r.message, "Problème au chargement de la dll du modele du bareme IR");
  wyq::Assert::ClearReports();
}

}  // namespace
