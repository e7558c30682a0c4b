// Loading client files into a study: what a good file fills in, and the
// files that are refused without touching the study.
#include "vtqdonnee/acces_dossier.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "suite/started_programs.h"
#include "vtqdonnee/donnee_vestra.h"

namespace {

std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

int32_t Load(TDonneeVestra& study, const std::string& path) {
  study.setNomFichierComp(path.c_str());
  TDonneeVestra* p = &study;
  return TComposantAccesDossier("libvtqstudies.so").AccesChargerDonneeMultiEtudes(&p);
}

TEST(AccesDossierTest, AGoodFileFillsTheStudyItsHouseholdsAndItsWealthTax) {
  const std::string path = WriteFile("bon.qzf",
                                     "QZF 1\r\n# un dossier\r\ntype=IR\r\nguid={E}\r\ndescriptif=Étude Dupont\r\n"
                                     "reference=DOS-17\r\ndevise=2\r\nfoyer={F1}\r\n2042.SALAIRES_V=32000\r\n"
                                     "res2042.RES_ImpotNet=1500\r\nfoyer=\r\n\r\n2725.LIQUIDITES=900000\r\n"
                                     "res2725.RES_ImpotNet=4000\r\n");
  TDonneeVestra study(nullptr, nullptr, 1, 0);
  ASSERT_EQ(Load(study, path), TComposantAccesDossier::kCharge);
  EXPECT_STREQ(study.GetTypeDossier(), "IR");
  EXPECT_EQ(study.getGuid(), "{E}");
  EXPECT_STREQ(study.GetDescriptif(), "Étude Dupont");
  EXPECT_EQ(study.getReferenceDossier(), "DOS-17");
  EXPECT_EQ(study.getDonneeVestra()->devise, 2);
  ASSERT_NE(study.getDonneeIR(1), nullptr);
  EXPECT_EQ(study.getDonneeIR(2), nullptr);
  EXPECT_EQ(study.getDonneeIR(0)->getGuid(), "{F1}");
  EXPECT_EQ(*study.getDonneeIR(0)->getDonnee2042()->Get(StringAsId42("SALAIRES_V")), "32000");
  EXPECT_EQ(*study.getDonneeIR(0)->Resultat2042()->Get(StringAsId42("RES_ImpotNet")), "1500");
  EXPECT_EQ(study.getDonneeIR(1)->getGuid(), "");
  EXPECT_EQ(study.getDonneeIR(1)->getDonnee2042()->Count(), 0u);
  EXPECT_EQ(*study.GetDonneeVestra()->getDonnee2725()->Get(StringAsIdISF("LIQUIDITES")), "900000");
}

TEST(AccesDossierTest, RefusedFilesLeaveTheStudyAsItWas) {
  const struct {
    const char* name;
    const char* text;  // null: no file
    int32_t answer;
  } cases[] = {
      {"absent.qzf", nullptr, TComposantAccesDossier::kFichierIllisible},
      {"autre.qzf", "PK\x03\x04 zip", TComposantAccesDossier::kPasUnDossier},
      {"vide.qzf", "", TComposantAccesDossier::kPasUnDossier},
      {"sansegal.qzf", "QZF 1\ntype IR\n", TComposantAccesDossier::kLigneInvalide},
      {"inconnue.qzf", "QZF 1\ncouleur=bleu\n", TComposantAccesDossier::kLigneInvalide},
      {"lettre.qzf", "QZF 1\nfoyer=\n2042.PASUNELETTRE=1\n", TComposantAccesDossier::kLigneInvalide},
      {"sansfoyer.qzf", "QZF 1\n2042.SALAIRES_V=1\n", TComposantAccesDossier::kLigneInvalide},
      {"devise.qzf", "QZF 1\ndevise=euro\n", TComposantAccesDossier::kLigneInvalide},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = ::testing::TempDir() + c.name;
    std::remove(path.c_str());
    if (c.text != nullptr) WriteFile(c.name, c.text);
    TDonneeVestra study(nullptr, nullptr, 1, 0);
    study.setGuid("{AVANT}");
    study.getDonneeVestra()->devise = 3;
    EXPECT_EQ(Load(study, path), c.answer);
    EXPECT_EQ(study.getGuid(), "{AVANT}");
    EXPECT_EQ(study.getDonneeVestra()->devise, 3);
    EXPECT_EQ(study.getDonneeIR(0), nullptr);
  }
}

// A client file that is a named pipe another program holds open is no
// client file: refused at once, the descriptor the read opened never
// reaching a program that a host thread starts meanwhile. Before, the read
// waited on the pipe through an ifstream whose descriptor every program
// started meanwhile inherited.
TEST(AccesDossierTest, APipeIsRefusedAndNoDescriptorReachesAStartedProgram) {
  const std::string path = ::testing::TempDir() + "tube.qzf";
  TDonneeVestra study(nullptr, nullptr, 1, 0);
  study.setGuid("{AVANT}");
  int32_t answer = -1;
  EXPECT_FALSE(suite::test::PipeReachesStartedProgram(path, [&] { answer = Load(study, path); }));
  EXPECT_EQ(answer, TComposantAccesDossier::kFichierIllisible);
  EXPECT_EQ(study.getGuid(), "{AVANT}");
}

}  // namespace
