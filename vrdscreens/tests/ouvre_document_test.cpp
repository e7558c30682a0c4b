// Centring a window on the screen, and opening a written document with the
// configured program or the system's association.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "dialogs_OWL/OuvreDocument.h"
#include "owl/gadgets.h"
#include "vrdpagefmt/global_config.h"
#include "wyqctrl/docking.h"

namespace {

TEST(CentreFenetre, PutsTheWindowInTheMiddleKeepingItsSize) {
  struct Case {
    int32_t w, h, x, y;
  } cases[] = {{200, 100, 412, 334}, {201, 101, 411, 333}, {1100, 800, -38, -16}, {1025, 769, 0, 0}};
  for (const Case& c : cases) {
    OWL::TWindowEx window(nullptr);
    window.SetWindowPos(5, 7, c.w, c.h, 0);
    CentreFenetre(&window);
    EXPECT_EQ(window.GetWindowRect(), (OWL::TRect{c.x, c.y, c.x + c.w, c.y + c.h})) << c.w;
    EXPECT_EQ(window.LastPosFlags(), static_cast<uint32_t>(SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER));
  }
  CentreFenetre(nullptr);
}

class OuvreDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OWL::ClearShellRequests();
    OWL::ClearShortPaths();
    KLB::ClearMessages();
    std::ofstream(existing) << "x";
  }
  void TearDown() override {
    std::remove(existing.c_str());
    vrd::GlobalConfig::GetInstance().reset();
    OWL::SetShellAnswer(0);
  }
  std::string existing = ::testing::TempDir() + "mon rapport.pdf";
};

TEST_F(OuvreDocumentTest, ThePathIsGivenAsItStandsShortOrQuoted) {
  vrd::GlobalConfig::GetInstance().programme_lecteur_pdf.set("/opt/lecteur");
  OWL::RegisterShortPath(existing, "/tmp/MONRAP~1.PDF");
  OuvreDocument("/tmp/rapport.pdf", true);
  OuvreDocument(existing, true);
  OuvreDocument("/tmp/sans court.pdf", true);
  ASSERT_EQ(OWL::ShellRequests().size(), 3u);
  const char* expected[] = {"/tmp/rapport.pdf", "/tmp/MONRAP~1.PDF", "\"/tmp/sans court.pdf\""};
  for (size_t i = 0; i < 3; ++i) {
    const OWL::ShellRequest& r = OWL::ShellRequests()[i];
    EXPECT_EQ(r.verb, "open");
    EXPECT_EQ(r.file, "/opt/lecteur");
    EXPECT_EQ(r.parameters, expected[i]);
    EXPECT_EQ(r.directory, "");
    EXPECT_EQ(r.show, SW_SHOWNA);
  }
}

TEST_F(OuvreDocumentTest, TheProgramFollowsTheKindOfDocument) {
  vrd::GlobalConfig::GetInstance().programme_lecteur_pdf.set("lecteur");
  vrd::GlobalConfig::GetInstance().programme_traitement_texte.set("traitement");
  OWL::SetShellAnswer(42);
  OuvreDocument("a.pdf", true);
  OuvreDocument("a.rtf", false);
  ASSERT_EQ(OWL::ShellRequests().size(), 2u);
  EXPECT_EQ(OWL::ShellRequests()[0].file, "lecteur");
  EXPECT_EQ(OWL::ShellRequests()[1].file, "traitement");
  EXPECT_TRUE(KLB::RecordedMessages().empty());
}

TEST_F(OuvreDocumentTest, WithoutProgramTheFileIsOpenedByItsAssociation) {
  OuvreDocument(existing, false);  // no short form: quoted, still found
  ASSERT_EQ(OWL::ShellRequests().size(), 1u);
  EXPECT_EQ(OWL::ShellRequests()[0].file, "\"" + existing + "\"");
  EXPECT_EQ(OWL::ShellRequests()[0].parameters, "");
  EXPECT_TRUE(KLB::RecordedMessages().empty());
}

TEST_F(OuvreDocumentTest, FailuresAreToldWithTheErrorIcon) {
  OuvreDocument("/tmp/absent.rtf", false);
  vrd::GlobalConfig::GetInstance().programme_lecteur_pdf.set("/opt/absent/lecteur");
  OuvreDocument(existing, true);
  ASSERT_EQ(KLB::RecordedMessages().size(), 2u);
  EXPECT_EQ(KLB::RecordedMessages()[0].text, "Il n'y a pas d'application associée à cette extension");
  EXPECT_EQ(KLB::RecordedMessages()[1].text,
            "Le fichier /opt/absent/lecteur n'existe pas ou n'est pas\nun exécutable Windows ou est corrompu.");
  for (const auto& m : KLB::RecordedMessages()) EXPECT_EQ(m.style, 0x10u);
}

}  // namespace
