// The adviser's data: the PERP, Madelin and securities letters, and the
// payment and tax-advice values, member by member.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/etude.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

using vtqtransfer::test::Compte;
using vtqtransfer::test::Etude;

// Checks the adviser section of a study in both directions. PERP, Madelin and securities data
// travel as coded letters, while payment and advice data travel as one element per member. Most
// tests fill a study record, write it to text or to an element, sometimes alter the result, then
// read it into a record and compare. They pin down number formats, the narrowing of large values,
// the refusal of incomplete or unreadable data, and which value stays when an adviser is repeated.
std::vector<std::string> Codes(const vestra::Clistelettre_type& element) {
  std::vector<std::string> codes;
  for (int i = 0; i < element.GetlettreCount(); ++i) codes.push_back(element.GetlettreAt(i).Getcode());
  return codes;
}

// One payment or advice member: its element, the text it is written as, how
// the test sets it in the study record and reads it back.
struct Membre {
  const char* nom;
  // The exact characters expected between the tags, also parsed as the expected value after
  // reading.
  const char* texte;
  void (*ecrit)(DonneeVestra&);
  // A double holds every 32-bit integer exactly, so one return type serves both integer and
  // floating members.
  double (*lit)(const DonneeVestra&);
};
// The member's name serves twice, as the field and as the element's tag, so both must be spelled
// alike. The lambdas capture nothing, which lets them convert to plain function pointers; the
// value must therefore be a constant and not a local variable.
#define MEMBRE(bloc, membre, valeur, texte)                                        \
  Membre {                                                                         \
    #membre, texte, [](DonneeVestra& r) { r.bloc.membre = valeur; },               \
        [](const DonneeVestra& r) { return static_cast<double>(r.bloc.membre); }   \
  }

// The five advisers of a whole study, in their order, each member of the
// payment and advice blocks with a value of its own: each is written as its
// own element, doubles with every digit they need to come back as
// themselves, and comes back as it was written.
TEST(Advisers, WholeStudyCarriesFiveAdvisersAndReadsThemBackMemberByMember) {
  // The values differ from one another, so two members exchanged by the writer or the reader
  // cannot go unnoticed. TauxFin2 has 17 significant digits, the number a double may need to come
  // back unchanged.
  const Membre membres[] = {
      MEMBRE(paiement, ImpotPrec, 1234.567, "1234.567"), MEMBRE(paiement, Regime, 22, "22"),
      MEMBRE(paiement, Inutilise, -21, "-21"), MEMBRE(paiement, MoisDerPaie, 44, "44"),
      MEMBRE(paiement, Impot, -98765.4321, "-98765.4321"), MEMBRE(paiement, Modul, -42, "-42"),
      MEMBRE(paiement, MoisModul, 77, "77"), MEMBRE(paiement, ImpotEstiDGI, 0.004, "0.004"),
      MEMBRE(paiement, InterSurVers, -63, "-63"), MEMBRE(paiement, MoisChangeReg, 110, "110"),
      MEMBRE(paiement, ModuleVisite, 121, "121"), MEMBRE(conseil, AnneeInvDef, -84, "-84"),
      MEMBRE(conseil, InvDef, 2013013, "2013013"), MEMBRE(conseil, SelCbDef, 154, "154"),
      MEMBRE(conseil, AnneeProdFin, -105, "-105"), MEMBRE(conseil, InvFin, 2016016, "2016016"),
      MEMBRE(conseil, SelCb1Fin, 187, "187"), MEMBRE(conseil, SelCb2Fin, -126, "-126"),
      MEMBRE(conseil, TauxFin1, 0.035, "0.035"), MEMBRE(conseil, TauxFin2, 123456789.98765433, "123456789.98765433"),
      MEMBRE(conseil, AnneeInvOpti, -147, "-147"), MEMBRE(conseil, InvOpti, 2022022, "2022022"),
      MEMBRE(conseil, SelCbOpti, 253, "253"), MEMBRE(conseil, AnneeDepDef, -168, "-168"),
      MEMBRE(conseil, InvDepDef, 2025025, "2025025"), MEMBRE(conseil, SelCbDepDef, 286, "286"),
      MEMBRE(conseil, FraisReelsJust, -189, "-189"), MEMBRE(conseil, FraisReelsJustCli, 2028028, "2028028"),
      MEMBRE(conseil, FraisReelsJustConj, 2029029, "2029029"), MEMBRE(conseil, FraisRembCli, -210, "-210"),
      MEMBRE(conseil, FraisRembConj, 2031031, "2031031"),
  };
  Etude source;
  source.Remplit();
  DonneeVestra& r = source.record();
  // The letters are set by number here; the text carries their codes, as the tests below show for
  // 62 (PERP_V) and 25 (FRAISREELS_C).
  r.dataPERP.Set(62, "1500");
  r.dataMadelin.Set(25, "320.5");
  r.conseilValMob.Set(45, "Plus-value réalisée");
  for (const Membre& m : membres) m.ecrit(r);
  std::string texte;
  ASSERT_TRUE(TEchangeXml(source.donnee).exportXml(texte, 0));
  const size_t perp = texte.find("<perp>"), madelin = texte.find("<madelin>"), paiement = texte.find("<paiement>"),
               valeurs = texte.find("<valeur_mobiliere>"), conseil = texte.find("<conseil>");
  EXPECT_EQ(Compte(texte, "<conseiller>"), 5u);
  // Each position is the first place where the tag occurs; the chain fails if two blocks change
  // places.
  EXPECT_TRUE(perp < madelin && madelin < paiement && paiement < valeurs && valeurs < conseil) << texte;
  for (const Membre& m : membres) {
    // Searching for the whole element ties the value to its own tag, so the right number under
    // another name does not count.
    const std::string element = std::string("<") + m.nom + ">" + m.texte + "</" + m.nom + ">";
    EXPECT_EQ(Compte(texte, element), 1u) << element;
  }

  Etude lu;
  ASSERT_TRUE(TEchangeXml(lu.donnee).importXml(texte, false));
  DonneeVestra& l = lu.record();
  // Get returns a null pointer for a letter that is not there, so the test stops here before
  // following it.
  ASSERT_NE(l.dataPERP.Get(62), nullptr);
  EXPECT_EQ(*l.dataPERP.Get(62), "1500");
  ASSERT_NE(l.dataMadelin.Get(25), nullptr);
  EXPECT_EQ(*l.dataMadelin.Get(25), "320.5");
  ASSERT_NE(l.conseilValMob.Get(45), nullptr);
  EXPECT_EQ(*l.conseilValMob.Get(45), "Plus-value réalisée");
  // The comparison is exact, without tolerance: a double rounded on writing would fail here.
  for (const Membre& m : membres) EXPECT_EQ(m.lit(l), std::stod(m.texte)) << m.nom;
}
#undef MEMBRE

TEST(Advisers, ZeroValuesAreAllWritten) {
  Etude e;
  vestra::CpaiementType paiement;
  vestra::CconseilType conseil;
  // Calling through a const reference makes the compiler confirm that neither writer changes the
  // object.
  const TEchangeXmlImpl& lecture = e.impl;  // the two writers only read the study
  EXPECT_TRUE(lecture.ExportXMLConseillerPaiement(paiement));
  EXPECT_TRUE(lecture.ExportXMLConseillerFiscal(conseil));
  vestra::CvestraDoc doc;
  // The element is given a root name so that the block can be turned into text by itself, outside
  // a study.
  doc.SetRootElementName("", "paiement");
  const std::string textePaiement = doc.SaveToString(paiement, false, false);
  doc.SetRootElementName("", "conseil");
  const std::string texteConseil = doc.SaveToString(conseil, false, false);
  for (const char* membre : {"ImpotPrec", "Regime", "Inutilise", "MoisDerPaie", "Impot", "Modul", "MoisModul",
                             "ImpotEstiDGI", "InterSurVers", "MoisChangeReg", "ModuleVisite"}) {
    EXPECT_EQ(Compte(textePaiement, std::string("<") + membre + ">"), 1u) << membre;
  }
  // A zero may be written as 0 or as 0.00, so both forms are counted; together they must cover the
  // block's eleven members.
  EXPECT_EQ(Compte(textePaiement, ">0</") + Compte(textePaiement, ">0.00</"), 11u);
  // The advice block has twenty members.
  EXPECT_EQ(Compte(texteConseil, ">0</") + Compte(texteConseil, ">0.00</"), 20u);
  for (const char* membre : {"AnneeInvDef", "SelCbDef", "TauxFin1", "SelCbDepDef", "FraisRembConj"}) {
    EXPECT_EQ(Compte(texteConseil, std::string("<") + membre + ">"), 1u) << membre;
  }
}

// A double of the payment block is read whole, as a number of any writing;
// a text that is no finite number refuses the import, the record untouched.
TEST(Advisers, PaymentDoublesAreReadWholeAndNoOtherValue) {
  // Blanks around the number and a decimal comma are accepted, so " 1,5 " reads as 1.5. "1e999" is
  // refused because it is beyond the range of a double, and "12abc" because text is left after the
  // number.
  const struct {
    const char* texte;
    bool lu;
    double valeur;
  } cas[] = {
      {"1234.57", true, 1234.57},  {" 1,5 ", true, 1.5},     {"1e5", true, 100000},
      {"-2.5E-3", true, -0.0025},  {"INF", false, 0},        {"-INF", false, 0},
      {"NaN", false, 0},           {"1e999", false, 0},      {"12abc", false, 0},
  };
  Etude source;
  std::string ecrit;
  ASSERT_TRUE(TEchangeXml(source.donnee).exportXml(ecrit, 0));
  const size_t debut = ecrit.find("<ImpotPrec>") + std::strlen("<ImpotPrec>");
  const size_t fin = ecrit.find("</ImpotPrec>", debut);
  ASSERT_NE(fin, std::string::npos);
  for (const auto& c : cas) {
    // A fresh copy for each case keeps the two offsets valid, since the replacement changes the
    // length of the text.
    std::string texte = ecrit;
    texte.replace(debut, fin - debut, c.texte);
    Etude lu;
    // The 7 must survive a refused import and be replaced by an accepted one.
    lu.record().paiement.ImpotPrec = 7;
    TEchangeXml lecture(lu.donnee);
    EXPECT_EQ(lecture.importXml(texte, false), c.lu) << c.texte << ": " << lecture.getMessageRefus();
    EXPECT_EQ(lu.record().paiement.ImpotPrec, c.lu ? c.valeur : 7) << c.texte;
  }
}

TEST(Advisers, AdviceValuesKeepTheirLow32Bits) {
  struct Cas {
    int64_t fichier;
    int32_t stocke;
  };
  // 2^32 + 1 loses its upper half and becomes 1; 0xFFFFFFFF has its 32 low bits set and becomes
  // -1. The two others fit and stay as they are.
  for (const Cas& cas : {Cas{(int64_t{1} << 32) + 1, 1}, Cas{-1, -1}, Cas{int64_t{0xFFFFFFFF}, -1},
                         Cas{2147483647, 2147483647}}) {
    Etude e;
    vestra::CconseilType source;
    // Exporting first gives an element with every advice member present, so the replaced InvOpti
    // is the one thing under test.
    e.impl.ExportXMLConseillerFiscal(source);
    altova::frame::ReplaceValue(source, altova::CNode::Element, "InvOpti", vestra::CSchemaInt64(cas.fichier), 0);
    EXPECT_TRUE(e.impl.ImportXMLConseillerFiscal(source));
    EXPECT_EQ(e.record().conseil.InvOpti, cas.stocke) << cas.fichier;
  }
}

TEST(Advisers, MissingMemberRefusesTheImportAndLeavesTheRecord) {
  Etude source;
  source.record().paiement.ImpotPrec = 99;
  source.record().paiement.Regime = 4;
  std::string texte;
  source.impl.exportXml(texte, 0);
  const size_t debut = texte.find("<MoisDerPaie>");
  // The element goes with both its tags, so the member is absent and not merely empty.
  texte.erase(debut, texte.find("</MoisDerPaie>") + std::strlen("</MoisDerPaie>") - debut);

  Etude lu;
  lu.record().paiement.ImpotPrec = 7;
  EXPECT_FALSE(lu.impl.importXml(texte, false));
  EXPECT_EQ(lu.record().paiement.ImpotPrec, 7);  // not even the members before the missing one
  // The text holds 4 for this member; 0 is what the new record started with.
  EXPECT_EQ(lu.record().paiement.Regime, 0);
  // The message names both the missing member and the block it belongs to.
  EXPECT_NE(lu.impl.getMessageRefus().find("« MoisDerPaie » manque dans « paiement »"), std::string::npos)
      << lu.impl.getMessageRefus();
}

TEST(Advisers, LettersWrittenByValueAndSetting49) {
  struct Cas {
    bool vides;
    std::vector<std::string> codes;
  };
  for (const Cas& cas : {Cas{false, {"PERP_V"}}, Cas{true, {"PERP_V", "PERP_C"}}}) {
    Etude e;
    // The setting is made by a free function and not through the study, so it is set before each
    // export.
    EcritureItemOuiNon(49, cas.vides);
    e.record().dataPERP.Set(62, "800");
    // An empty value is written only when setting 49 is on; the filled letter 62 is written in
    // both cases.
    e.record().dataPERP.Set(63, "");
    // A number without a code in the letter table is left out whatever the setting.
    e.record().dataPERP.Set(9901, "not named by the 2042 letters");
    vestra::CperpType perp;
    EXPECT_TRUE(e.impl.ExportXMLConseillerPERP(perp));
    EXPECT_EQ(Codes(perp), cas.codes) << cas.vides;
  }
}

TEST(Advisers, ReadingLetters) {
  Etude e;
  e.record().dataPERP.Set(62, "ancien");
  // An element without letters does not clear what the record already holds.
  EXPECT_TRUE(e.impl.ImportXMLConseillerPERP(vestra::CperpType()));
  EXPECT_EQ(*e.record().dataPERP.Get(62), "ancien");

  vestra::CmadelinType madelin;
  vestra::ClettreType sansCode{std::string("1")}, connue{std::string("450")};
  connue.Addcode(altova::CSchemaString("FRAISREELS_C"));
  // The letter without a code comes first, which shows that it does not stop the reading of the
  // next one.
  madelin.Addlettre(sansCode);
  madelin.Addlettre(connue);
  EXPECT_TRUE(e.impl.ImportXMLConseillerMadelin(madelin));
  ASSERT_NE(e.record().dataMadelin.Get(25), nullptr);
  EXPECT_EQ(*e.record().dataMadelin.Get(25), "450");
  // A count of one proves that nothing was stored for the letter without a code.
  EXPECT_EQ(e.record().dataMadelin.Count(), 1u);
}

TEST(Advisers, LaterAdviserWins) {
  Etude source;
  source.record().paiement.Impot = 10;
  std::string texte;
  source.impl.exportXml(texte, 0);
  // A second adviser with another payment, after the five.
  source.record().paiement.Impot = 20;
  vestra::CpaiementType second;
  source.impl.ExportXMLConseillerPaiement(second);
  vestra::CvestraDoc doc;
  doc.SetRootElementName("", "paiement");
  const std::string paiement = doc.SaveToString(second, false, false);
  // Whatever the saved document holds before the root tag is dropped, because the block is about
  // to be placed inside another document.
  const std::string corps = paiement.substr(paiement.find("<paiement>"));
  // Inserted just before the closing tag, this adviser is the last one read, and its payment
  // replaces the 10 read earlier.
  texte.insert(texte.find("</conseillers>"), "<conseiller>" + corps + "</conseiller>");

  Etude lu;
  ASSERT_TRUE(lu.impl.importXml(texte, false)) << texte;
  EXPECT_EQ(lu.record().paiement.Impot, 20);
}

}  // namespace
