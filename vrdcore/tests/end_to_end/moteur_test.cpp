// What the report engine is told while a host's session runs, driven through
// the facade and the public scripts: the report type changing in the
// preview's combo is announced before the new type's pages are made and
// withdrawn once its list is filled; the document modules loaded for a
// session are forgotten when its window goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "profil_fixture.h"
#include "session.h"
#include "vrd/element_edition.h"
#include "vrd/vrd.h"
#include "vrdengine/element_prn.h"
#include "vrdengine/pages_modules.h"
#include "vrdscreens/scripted_dialogs.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

class MoteurTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Bilan patrimonial",
                               {Chap("Patrimoine", {Doc("Actif immobilier", kModule, 1)}), Doc("Synthèse", kModule, 3)}},
                              {"Note seule", {Doc("Note", kModule, 4)}}}));
  }
};

// The position of the first event `text` at or after `from`, -1 when none.
int32_t Position(const std::vector<std::string>& events, const std::string& text, size_t from = 0) {
  const auto found = std::find(events.begin() + static_cast<std::ptrdiff_t>(from), events.end(), text);
  return found == events.end() ? -1 : static_cast<int32_t>(found - events.begin());
}

TEST_F(MoteurTest, AReportTypeChangeIsAnnouncedAroundTheNewTypesPagesAndList) {
  std::vector<std::string> events, lignes;
  size_t modules = 0;
  Apercu([&](dialogs::Preview& preview) {
    modules = TPagesModulesManager::GetInstance()->Count();
    vrdengine::Events().clear();
    preview.Choose(1);
    events = vrdengine::Events();
    lignes = preview.List().Lines();
  });
  EXPECT_EQ(lignes, (std::vector<std::string>{"Note", "Page 1"}));
  const int32_t debut = Position(events, "SetChgtRapport 1");
  const int32_t pages = Position(events, "CreeLesPages Note");
  const int32_t fin = Position(events, "SetChgtRapport 0");
  ASSERT_GE(debut, 0);
  EXPECT_LT(debut, pages);
  EXPECT_LT(pages, fin);
  EXPECT_EQ(std::count(events.begin(), events.end(), "SetChgtRapport 1"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "SetChgtRapport 0"), 1);

  // The session's module was kept while its window lived, and forgotten
  // with it: the next session loads it again.
  EXPECT_EQ(modules, 1u);
  EXPECT_EQ(TPagesModulesManager::GetInstance()->Count(), 0u);
}

}  // namespace
}  // namespace vrd::test
