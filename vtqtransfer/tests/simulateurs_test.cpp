// The base 64 codec and the saved simulations written and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "support/etude.h"
#include "vtqdonnee/simulations.h"
#include "vtqtransfer/base64.h"

namespace {

using vtqtransfer::DecodeBase64;
using vtqtransfer::EncodeBase64;
using vtqtransfer::EstBase64;
using vtqtransfer::test::Etude;

// A base 64 value holding those bytes, filled as the export fills its own.
altova::CSchemaBase64Binary Base64De(const std::string& octets) {
  altova::CSchemaBase64Binary valeur;
  valeur.SetData(octets.data(), octets.size());
  return valeur;
}

// This helper and the next start from a string that already holds "ancien": a coder that appended
// instead of replacing would leave it in the result, even for empty input. The encoder's return
// value counts the bytes read, not the characters written.
std::string Encode(const std::string& octets, bool retours) {
  std::string texte = "ancien";
  EXPECT_EQ(EncodeBase64(octets.data(), octets.size(), texte, retours), octets.size());
  return texte;
}

std::string Decode(const std::string& texte) {
  std::string octets = "ancien";
  DecodeBase64(texte, octets);
  return octets;
}

// Appends a `simulateur` holding those bytes, as the export writes one.
vestra::CsimulateurType AjouteElement(vestra::CsimulateursType& simulateurs, const char* code,
                                      const std::string& octets, int64_t taille) {
  // The program's own coder runs here; the binding adds a second base 64 layer when the element
  // becomes text. `taille` comes apart from the bytes, which lets a test write a size that
  // disagrees with them.
  std::string texte;
  EncodeBase64(octets.data(), octets.size(), texte, true);
  vestra::CsimulateurType s;
  s.Addcode(vestra::CsimulateurType_Code(code));
  s.Adddata(Base64De(texte));
  s.Addsize(vestra::CSchemaInt64(taille));
  s.Addid(altova::CSchemaString("1"));
  simulateurs.Addsimulateur(s);
  // The element returned still designates the one in the list: the test of damaged elements
  // changes it after this call, and the import, which is given the list, sees the change.
  return s;
}

TEST(SimulationBase64, KnownEncodings) {
  // One leftover byte ends in two `=`, two in one, three in none. The last case reaches the end of
  // the alphabet with bytes above 0x7F: 00 FF FE splits into 0, 15, 63, 62, that is A, P, /, +. A
  // coder that took such bytes as negative numbers would fail here.
  const struct {
    std::string octets;
    std::string texte;
  } cas[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
             {std::string("\0\xff\xfe", 3), "AP/+"}};
  for (const auto& c : cas) {
    EXPECT_EQ(Encode(c.octets, true), c.texte);
    EXPECT_EQ(Decode(c.texte), c.octets);
  }
}

TEST(SimulationBase64, LinesOf76) {
  // 57 bytes are 19 groups of three, hence 76 characters, exactly one line; as nothing follows, no
  // break is written. The 58th byte starts a second line: a break at index 76, then `eA==`, the
  // code of a lone 'x'.
  const std::string un = Encode(std::string(57, 'x'), true);
  EXPECT_EQ(un.size(), 76u);
  EXPECT_EQ(un.find('\n'), std::string::npos);
  const std::string deux = Encode(std::string(58, 'x'), true);
  EXPECT_EQ(deux.find('\n'), 76u);
  EXPECT_EQ(deux.substr(77), "eA==");
  EXPECT_EQ(Encode(std::string(58, 'x'), false).find('\n'), std::string::npos);
  const std::string long_ = Encode(std::string(1000, 'y'), true);
  // 1000 bytes make 334 groups, so 1336 characters: 17 full lines of 76 take 1292 and 44 remain,
  // hence 17 breaks. 1336 / 77 gives 17 as well.
  EXPECT_EQ(long_.size(), 1336u + 1336u / 77u);  // 1336 characters, a break after every 76
  EXPECT_NE(long_.back(), '\n');
}

TEST(SimulationBase64, DecoderSkipsLineEndsAndNeverReadsPastTheText) {
  EXPECT_EQ(Decode("Zm9v\r\nYmFy\nYg=="), "foobarb");
  EXPECT_EQ(Decode("Zm9vYg"), "foob");  // a group cut short
  // A single character left over still gives a byte: Y is 24, or 011000, and two zero bits
  // complete it to 0x60, the backquote. With `Yg` above, the first eight bits make 'b' and the
  // four left are dropped.
  EXPECT_EQ(Decode("Zm9vY"), std::string("foo") + '`');
  EXPECT_EQ(Decode("\r\n"), "");
  EXPECT_EQ(Decode("!!!!"), std::string(3, '\0'));  // outside the alphabet: 0
  // A fixed number of random texts of random lengths: whatever they hold, the decoder stays inside them.
  std::mt19937 alea(7);
  for (int essai = 0; essai < 20000; ++essai) {
    std::string texte(alea() % 40, '\0');
    for (char& c : texte) c = static_cast<char>(alea());
    std::string octets;
    DecodeBase64(texte, octets);
    // A group that is begun counts as a whole one: 5 characters may give up to (5 + 3) / 4 * 3 = 6
    // bytes. The fixed seed makes a failure come back on the next run.
    EXPECT_LE(octets.size(), (texte.size() + 3) / 4 * 3);
  }
}

TEST(SimulationBase64, RoundTripOfEveryLength) {
  std::mt19937 alea(11);
  // Lengths up to 399 cover the three remainders by three and reach 532 characters, seven lines.
  // Even lengths are encoded with breaks and odd ones without, so the checker and the decoder meet
  // both layouts.
  for (size_t n = 0; n < 400; ++n) {
    std::string octets(n, '\0');
    for (char& c : octets) c = static_cast<char>(alea());
    const std::string texte = Encode(octets, n % 2 == 0);
    EXPECT_TRUE(EstBase64(texte)) << n;
    EXPECT_EQ(Decode(texte), octets) << n;
  }
}

// The checker takes a text exactly when the decoder reads it as groups of
// four: line ends between groups only, where the encoder writes them.
TEST(SimulationBase64, TheCheckerTakesWhatTheDecoderReadsAsGroups) {
  // The last three refusals concern the end of a text: a break may not split the padding, `RA=` is
  // a group of only three characters, and in `RA==QUJD` the padding closes a group that is not the
  // last.
  const struct {
    const char* texte;
    bool pris;
    const char* octets;  // decoded, when taken
  } cas[] = {
      {"", true, ""},
      {"QUJD", true, "ABC"},
      {"QUJD\nRA==", true, "ABCD"},
      {"QUJD\r\nRA==", true, "ABCD"},
      {"\r\nQUJD\n\n\r\nRA==\r\n", true, "ABCD"},
      {"QU\nJD", false, nullptr},
      {"QUJ\r\nD", false, nullptr},
      {"Q\rUJD", false, nullptr},
      {"QUJDR\nA==", false, nullptr},
      {"QUJDRA=\n=", false, nullptr},
      {"QUJD\nRA=", false, nullptr},
      {"RA==QUJD", false, nullptr},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(EstBase64(c.texte), c.pris) << c.texte;
    // `octets` is null for a refused text and must not be compared with a string.
    if (c.pris) {
      EXPECT_EQ(Decode(c.texte), c.octets) << c.texte;
    }
  }
}

// The code written for a simulator follows from its GUID: kIr gives "ir", kMadelin "madelin",
// kPerp "perp", kPlusValue "pvimmo", kSuccession "ssuccess". A digit changed here would break that
// link and the tests that expect these codes.
const GUID kIr = {0x48F7669F, 0x7348, 0x4D89, {0x96, 0xD6, 0xCB, 0xDF, 0x6D, 0x13, 0x67, 0xAC}};
const GUID kMadelin = {0xA2C7AB21, 0x1C4C, 0x4D01, {0x89, 0x3F, 0x41, 0x9A, 0x09, 0xFB, 0x00, 0x6E}};
const GUID kPerp = {0x3ADAA9AA, 0x95FB, 0x45CE, {0x8E, 0x04, 0x63, 0xEF, 0x50, 0x4F, 0x9E, 0x47}};
const GUID kPlusValue = {0x89A420F6, 0x0B2E, 0x415E, {0x90, 0x05, 0xF4, 0x62, 0x88, 0x43, 0x1A, 0x99}};
const GUID kSuccession = {0x27B8BA64, 0xE358, 0x11D1, {0x9F, 0x15, 0x00, 0x10, 0x4B, 0x43, 0x9C, 0xEE}};

void Ajoute(Simulator* s, const std::string& octets) {
  // The simulation is added empty, then filled through the index AddSimulation returned. The
  // length goes with the bytes, so a NUL among them does not end them.
  s->SetSimulationData(s->AddSimulation(), octets.data(), static_cast<int32_t>(octets.size()));
}

std::string Bloc(Simulator* s, int32_t i) {
  const void* data = nullptr;
  int32_t size = 0;
  s->GetSimulationData(i, data, size);
  return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

// The simulators written, saved as a text, read back into a study whose
// simulators are `cible`: the import's answer, and its refusal message.
bool ReimporteParTexte(vestra::CsimulateursType& simulateurs, SimulatorContainer& cible, std::string& refus) {
  // Saving to a text and loading it again, instead of handing the tree over, makes the binding
  // write and read its own base 64 layer too.
  vestra::CvestraDoc doc;
  doc.SetRootElementName("", "simulateurs");
  const std::string texte = doc.SaveToString(simulateurs, true, true);
  vestra::CvestraDoc relu;
  vestra::CsimulateursType lus(relu.LoadFromString(texte));
  Etude l;
  l.donnee.setSimulatorContainer(&cible);
  const bool importe = l.impl.ImportXMLSimulateurs(lus);
  refus = l.impl.getMessageRefus();
  return importe;
}

TEST(Simulations, WrittenAndReadBack) {
  SimulatorContainer source;
  Etude e;
  e.donnee.setSimulatorContainer(&source);
  vestra::CsimulateursType vide;
  EXPECT_TRUE(e.impl.ExportXMLSimulateurs(vide));
  EXPECT_EQ(vide.GetsimulateurCount(), 0);

  Ajoute(source.AddSimulator(kIr), std::string("ir\0bloc", 7));
  Ajoute(source.AddSimulator(kIr), std::string(5000, 'i'));
  Ajoute(source.AddSimulator(kSuccession), std::string(100, '\x80'));
  source.AddSimulator(kPerp);  // no simulation: writes nothing
  vestra::CsimulateursType simulateurs;
  EXPECT_TRUE(e.impl.ExportXMLSimulateurs(simulateurs));
  ASSERT_EQ(simulateurs.GetsimulateurCount(), 3);
  EXPECT_EQ(static_cast<std::string>(simulateurs.GetsimulateurAt(0).Getcode()), "ir");
  EXPECT_EQ(static_cast<std::string>(simulateurs.GetsimulateurAt(2).Getcode()), "ssuccess");
  EXPECT_EQ(static_cast<std::string>(simulateurs.GetsimulateurAt(2).Getid()), "5");
  EXPECT_EQ(simulateurs.GetsimulateurAt(1).Getsize().ToInt64(), 5000);
  // The data member holds the base 64 text of the program's own base 64 text.
  std::string interieur;
  EncodeBase64("ir\0bloc", 7, interieur, true);
  EXPECT_EQ(simulateurs.GetsimulateurAt(0).Getdata().GetBytes(), interieur);

  // Through a text, into a study that lacks the succession simulator.
  SimulatorContainer cible;
  Simulator* ir = cible.AddSimulator(kIr);
  std::string refus;
  EXPECT_TRUE(ReimporteParTexte(simulateurs, cible, refus)) << refus;
  ASSERT_EQ(ir->GetSimulationNb(), 2);
  EXPECT_EQ(Bloc(ir, 0), std::string("ir\0bloc", 7));
  EXPECT_EQ(Bloc(ir, 1), std::string(5000, 'i'));
  // The element of a simulator the study lacks is passed over: the import answered true and did
  // not create the simulator.
  EXPECT_EQ(cible.GetSimulatorByGUID(kSuccession), nullptr);
}

// Each simulator holds an empty simulation, one with data, and one emptied
// after holding data. The income-tax simulator writes only the one with data;
// the others write all three, and the empty ones come back empty.
TEST(Simulations, EmptySimulationsOfTheIncomeTaxSimulatorAreNotWritten) {
  const struct {
    const char* code;
    GUID guid;
    // Sizes are strung together as digits, which works because no block here exceeds 9 bytes:
    // "050" means empty, five bytes, empty, in the order of the simulations.
    const char* tailles;  // the sizes written, one character per simulation
  } cas[] = {
      {"ir", kIr, "5"},
      {"madelin", kMadelin, "050"},
      {"perp", kPerp, "050"},
      {"pvimmo", kPlusValue, "050"},
      {"ssuccess", kSuccession, "050"},
  };
  for (const auto& c : cas) {
    SimulatorContainer source;
    Simulator* simulateur = source.AddSimulator(c.guid);
    simulateur->AddSimulation();
    Ajoute(simulateur, "bloc!");
    const int32_t videe = simulateur->AddSimulation();
    simulateur->SetSimulationData(videe, "ancien", 6);
    // A null pointer with size 0 empties the simulation without removing it, so it keeps its
    // place: it is the last 0 of "050".
    simulateur->SetSimulationData(videe, nullptr, 0);
    Etude e;
    e.donnee.setSimulatorContainer(&source);
    vestra::CsimulateursType simulateurs;
    ASSERT_TRUE(e.impl.ExportXMLSimulateurs(simulateurs)) << c.code;
    std::string tailles;
    for (int i = 0; i < simulateurs.GetsimulateurCount(); ++i) {
      EXPECT_EQ(static_cast<std::string>(simulateurs.GetsimulateurAt(i).Getcode()), c.code);
      tailles += std::to_string(simulateurs.GetsimulateurAt(i).Getsize().ToInt64());
    }
    EXPECT_EQ(tailles, c.tailles) << c.code;

    // Through a text, into a study with the same simulator.
    SimulatorContainer cible;
    Simulator* lu = cible.AddSimulator(c.guid);
    std::string refus;
    ASSERT_TRUE(ReimporteParTexte(simulateurs, cible, refus)) << c.code << ": " << refus;
    std::string relues;
    for (int32_t i = 0; i < lu->GetSimulationNb(); ++i) {
      const std::string bloc = Bloc(lu, i);
      EXPECT_EQ(bloc, bloc.empty() ? "" : "bloc!") << c.code;
      relues += std::to_string(bloc.size());
    }
    EXPECT_EQ(relues, c.tailles) << c.code;
  }
}

TEST(Simulations, UnknownCodesAreSkippedAndBlocksTravelWithinTheBuffer) {
  SimulatorContainer cible;
  Simulator* ir = cible.AddSimulator(kIr);
  Etude e;
  e.donnee.setSimulatorContainer(&cible);
  vestra::CsimulateursType simulateurs;
  AjouteElement(simulateurs, "IR", "majuscules", 10);  // codes are exact
  // 6000 bytes is the largest block that passes; one byte more is refused by the export below and
  // by the import in the test of damaged elements.
  AjouteElement(simulateurs, "ir", std::string(6000, 'g'), 6000);
  EXPECT_TRUE(e.impl.ImportXMLSimulateurs(simulateurs));
  ASSERT_EQ(ir->GetSimulationNb(), 1);
  EXPECT_EQ(Bloc(ir, 0), std::string(6000, 'g'));

  // A block the reading side could not take back is not written at all.
  SimulatorContainer grand;
  Ajoute(grand.AddSimulator(kIr), "petit");
  Ajoute(grand.AddSimulator(kIr), std::string(6001, 'h'));
  Etude g;
  g.donnee.setSimulatorContainer(&grand);
  vestra::CsimulateursType sortie;
  // "petit" comes first and would fit, yet it is not written either: one block too large leaves
  // the whole section empty.
  EXPECT_FALSE(g.impl.ExportXMLSimulateurs(sortie));
  EXPECT_EQ(sortie.GetsimulateurCount(), 0);
}

// The element's size says how many of its bytes the simulation keeps, up to
// all of them; the store gets those bytes.
TEST(Simulations, SizeUpToTheDataKeepsThatManyBytes) {
  // The NUL at index 2 makes the sizes telling: 3 ends on it, 7 and 8 go past it, so a copy that
  // stopped at a NUL would come out short.
  const std::string octets("ir\0bloc!", 8);
  for (const int64_t taille : {int64_t{0}, int64_t{1}, int64_t{3}, int64_t{7}, int64_t{8}}) {
    vestra::CsimulateursType simulateurs;
    vestra::CsimulateurType element = AjouteElement(simulateurs, "ir", octets, taille);
    Etude e;
    TSimulation simulation;
    e.impl.BaliseSimulateurVersSimulation(element, simulation);
    EXPECT_EQ(simulation.size, taille);
    EXPECT_EQ(std::string(static_cast<const char*>(simulation.data), static_cast<size_t>(simulation.size)),
              octets.substr(0, static_cast<size_t>(taille)));

    SimulatorContainer cible;
    Simulator* ir = cible.AddSimulator(kIr);
    e.donnee.setSimulatorContainer(&cible);
    ASSERT_TRUE(e.impl.ImportXMLSimulateurs(simulateurs)) << taille << ": " << e.impl.getMessageRefus();
    // A size of 0 still adds a simulation, an empty one, even to the income-tax simulator, whose
    // empty simulations the export leaves out.
    ASSERT_EQ(ir->GetSimulationNb(), 1) << taille;
    EXPECT_EQ(Bloc(ir, 0), octets.substr(0, static_cast<size_t>(taille)));
  }
}

// One element that cannot be read refuses the whole import: no simulation,
// not even an empty one, is added, and the message names the element.
TEST(Simulations, DamagedElementsAddNothing) {
  const struct {
    const char* nom;
    void (*abime)(vestra::CsimulateurType&);
    const char* message;
  } cas[] = {
      {"data not base 64 for the binding",
       [](vestra::CsimulateurType& s) { altova::frame::ReplaceValue(s, altova::CNode::Element, "data", altova::CSchemaString("@@@"), 0); },
       "« data »"},
      {"data not the program's base 64",
       [](vestra::CsimulateurType& s) {
         // The binding can decode this value; only the text inside it is wrong. The decoder reads
         // a character outside the alphabet as 0, so the refusal has to come from checking the
         // text. It also comes before the size, still 5 here, is compared with the data.
         altova::frame::ReplaceValue(s, altova::CNode::Element, "data", Base64De("Zm9*"), 0);
       },
       "base 64"},
      {"a line end inside a group",
       [](vestra::CsimulateurType& s) {
         altova::frame::ReplaceValue(s, altova::CNode::Element, "data", Base64De("QU\nJD"), 0);
         // The size becomes 3, the length of what QUJD encodes, so that the line end is the only
         // thing wrong. The next case sets 6001 in the same way.
         altova::frame::ReplaceValue(s, altova::CNode::Element, "size", vestra::CSchemaInt64(3), 0);
       },
       "base 64"},
      {"more bytes than a simulation holds",
       [](vestra::CsimulateurType& s) {
         std::string texte;
         const std::string octets(6001, 'x');
         EncodeBase64(octets.data(), octets.size(), texte, true);
         altova::frame::ReplaceValue(s, altova::CNode::Element, "data", Base64De(texte), 0);
         altova::frame::ReplaceValue(s, altova::CNode::Element, "size", vestra::CSchemaInt64(6001), 0);
       },
       "6001 octets"},
      {"size beyond the data",
       [](vestra::CsimulateurType& s) { altova::frame::ReplaceValue(s, altova::CNode::Element, "size", vestra::CSchemaInt64(1000), 0); },
       "« size » (1000) dépasse les 5 octets"},
      {"size one past the data",
       [](vestra::CsimulateurType& s) { altova::frame::ReplaceValue(s, altova::CNode::Element, "size", vestra::CSchemaInt64(6), 0); },
       "« size » (6) dépasse les 5 octets"},
      {"negative size",
       [](vestra::CsimulateurType& s) { altova::frame::ReplaceValue(s, altova::CNode::Element, "size", vestra::CSchemaInt64(-5), 0); },
       "« size » (-5) est négatif"},
      {"size not a number",
       [](vestra::CsimulateurType& s) { altova::frame::ReplaceValue(s, altova::CNode::Element, "size", altova::CSchemaString("cinq"), 0); },
       "« cinq »"},
      {"no data",
       [](vestra::CsimulateurType& s) { altova::frame::RemoveAt(s, altova::CNode::Element, "data", 0); },
       "« data » manque"},
  };
  for (const auto& c : cas) {
    SimulatorContainer cible;
    Simulator* ir = cible.AddSimulator(kIr);
    Ajoute(ir, "déjà là");
    Etude e;
    e.donnee.setSimulatorContainer(&cible);
    vestra::CsimulateursType simulateurs;
    // A good element goes before the damaged one: an import that stored each as it read it would
    // leave "bon" behind, and the count below would be 2. The damaged one is then number 2 in the
    // message, which counts from 1.
    AjouteElement(simulateurs, "ir", "bon", 3);
    vestra::CsimulateurType abime = AjouteElement(simulateurs, "ir", "abime", 5);
    c.abime(abime);
    EXPECT_FALSE(e.impl.ImportXMLSimulateurs(simulateurs)) << c.nom;
    ASSERT_EQ(ir->GetSimulationNb(), 1) << c.nom;
    EXPECT_EQ(Bloc(ir, 0), "déjà là") << c.nom;
    EXPECT_NE(e.impl.getMessageRefus().find(c.message), std::string::npos) << c.nom << ": " << e.impl.getMessageRefus();
    EXPECT_NE(e.impl.getMessageRefus().find("simulateur n° 2"), std::string::npos) << c.nom;
  }
}

}  // namespace
