// The sections one by one: civil status, tax households, declarations and
// their notes, client and study.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "mot_de_passe.h"
#include "support/etude.h"
#include "support/formulaires.h"

namespace {

using vtqtransfer::test::Compte;
using vtqtransfer::test::Declaration;
using vtqtransfer::test::Etude;
using vtqtransfer::test::NotesJointes;

// Writes one section as text under a root element called `nom`. The tests search it for fragments
// that run across neighbouring elements, so nothing may stand between two elements.
std::string Texte(vestra::CvestraNode& racine, const char* nom) {
  vestra::CvestraDoc doc;
  doc.SetRootElementName("", nom);
  return doc.SaveToString(racine, false, false);
}

// Three letters tell the two filters apart. 5001 has a text and is written in both passes. 5002 is
// empty and is written only while setting 49 is on, which makes the count 2 instead of 1. 4242 has
// a text but no code to go under, so neither pass writes it.
TEST(CivilStatus, EmptyLettersOnlyWithSetting49AndNamedOnly) {
  for (const bool vides : {false, true}) {
    Etude e;
    // The setting is given without a study, so a new Etude does not reset it: each pass sets it,
    // false as well as true, before the export.
    EcritureItemOuiNon(49, vides);
    e.record().getEtatCivilDossier()->Set(5001, "DUPONT");
    e.record().getEtatCivilDossier()->Set(5002, "");
    e.record().getEtatCivilDossier()->Set(4242, "hors dictionnaire");
    vestra::CetatcivilsType etatcivils;
    EXPECT_TRUE(e.impl.exportXmlEtatsCivils(etatcivils));
    vestra::CetatcivilType ec = etatcivils.Getetatcivil();
    EXPECT_EQ(static_cast<std::string>(ec.Getid()), "0");
    // Letters the object holds no value for stay without text: never written.
    ASSERT_EQ(ec.GetlettreCount(), vides ? 2 : 1) << vides;
    EXPECT_EQ(static_cast<std::string>(ec.GetlettreAt(0).Getcode()), "NOM_V");
  }
}

// The first civil status is empty and the second carries a name. A count of 0 shows that the
// reader neither goes on to the next when the first is empty nor merges the two.
TEST(CivilStatus, ReadsTheFirstCivilStatusOnly) {
  Etude e;
  vestra::CetatcivilsType etatcivils;
  vestra::CetatcivilType premier, second;
  vestra::ClettreType lettre(std::string("MARTIN"));
  lettre.Addcode(altova::CSchemaString("NOM_V"));
  second.Addlettre(lettre);
  etatcivils.Addetatcivil(premier);
  etatcivils.Addetatcivil(second);
  EXPECT_TRUE(e.impl.importXmlEtatsCivils(etatcivils, ""));
  EXPECT_EQ(e.record().getEtatCivilDossier()->Count(), 0u);

  vestra::CetatcivilsType autres;
  vestra::CetatcivilType ec;
  // `sansCode` is added after `inconnue`, and the last check depends on it: if a letter without a
  // code were also stored under number 0, its "!" would replace the "?" expected there. A missing
  // code is dropped, an unknown one is kept.
  vestra::ClettreType connue(std::string("Paris")), inconnue(std::string("?")), sansCode(std::string("!"));
  connue.Addcode(altova::CSchemaString("VILLE"));
  inconnue.Addcode(altova::CSchemaString("PAS_UNE_LETTRE"));
  ec.Addlettre(connue);
  ec.Addlettre(inconnue);
  ec.Addlettre(sansCode);
  autres.Addetatcivil(ec);
  EXPECT_TRUE(e.impl.importXmlEtatsCivils(autres, ""));
  ASSERT_NE(e.record().getEtatCivilDossier()->Get(5009), nullptr);
  EXPECT_EQ(*e.record().getEtatCivilDossier()->Get(5009), "Paris");
  // The unknown code went in under number 0, which the civil status keeps as it keeps any letter.
  ASSERT_NE(e.record().getEtatCivilDossier()->Get(0), nullptr);
  EXPECT_EQ(*e.record().getEtatCivilDossier()->Get(0), "?");
}

TEST(Households, EmptyGuidsAndIdentityEdges) {
  Etude e;
  e.ir().ajouteDonneeIR();
  e.foyer(0).getIdentDonnee()->setDateDebut(wyq::Date(2011, 1, 1, true));
  vestra::CdonneeirsType donneeirs;
  EXPECT_TRUE(e.impl.exportXmlDonneeIrs(donneeirs));
  const std::string texte = Texte(donneeirs, "donneeirs");
  // Forms without a GUID get one here, before the declarations are written.
  EXPECT_EQ(Compte(texte, "<declaration_id></declaration_id>"), 0u);
  // A household lists five ids: its 2042, 2044, 2047, 2074 and year N shield. The year N-1 shield
  // shares the GUID of the year N one and adds none. Looking for the opening brace counts only ids
  // that were filled in.
  EXPECT_EQ(Compte(texte, "<declaration_id>{"), 5u);
  // The form itself now holds the id written, so the export changed the study. Declarations
  // written afterwards can carry the same id, which ties them to their household.
  EXPECT_EQ(Compte(texte, "<declaration_id>" + e.foyer(0).getDonnee2042()->getGuid() + "<"), 1u);
  EXPECT_NE(texte.find("<dateDebut>2011-01-01</dateDebut><dateFin></dateFin><listePersonnes/>"), std::string::npos);

  // A donneeirs without donneeir leaves the households; an identity without
  // persons or dates leaves them as a new household has them.
  Etude lu;
  lu.ir().ajouteDonneeIR();
  lu.foyer(0).setGuid("{GARDE}");
  EXPECT_TRUE(lu.impl.importXmlDonneeIrs(vestra::CdonneeirsType(), vestra::CdeclarationsType(), ""));
  EXPECT_EQ(lu.foyer(0).getGuid(), "{GARDE}");

  vestra::CdonneeirsType partiel;
  vestra::CdonneeirType d;
  d.Addid(altova::CSchemaString("{F}"));
  vestra::CidentdonneeType ident;
  d.Addidentdonnee(ident);
  partiel.Adddonneeir(d);
  EXPECT_TRUE(lu.impl.importXmlDonneeIrs(partiel, vestra::CdeclarationsType(), ""));
  // The list read replaces the old one. Had the import appended, there would be two households,
  // with {GARDE} still first.
  ASSERT_EQ(lu.ir().getListeDonneeIR().size(), 1u);
  EXPECT_EQ(lu.foyer(0).getGuid(), "{F}");
  EXPECT_TRUE(lu.foyer(0).getIdentDonnee()->getListePersonnes().empty());
  EXPECT_TRUE(lu.foyer(0).getIdentDonnee()->getDateDebut().IsNull());
}

// Each row imports the same four declarations, and the size of a note list says whether its
// declaration was read: list 3 for the 2074, 5 for the 2072, 0 for the 2042. The 2042 is read in
// every row. The 2074 is left out for 2011.5 but read when the version is empty, and the 2072 is
// read only in the row that gives permission. The unknown 9999 does not make the import fail.
TEST(Declarations, SelectionByCodeYearAndPermission) {
  // Notes of each declaration read show which declarations were read.
  auto declaration = [](const char* code, const char* titre) {
    vestra::CdeclarationType d = Declaration("{D}", code);
    vestra::Cnotes_jointesType notes = NotesJointes("0", titre, "");
    d.Addnotes_jointes(notes);
    return d;
  };
  const struct {
    const char* version;
    bool autorise;
    size_t notes2074;
    size_t notes2072;
  } cas[] = {{"2012.1", false, 1, 0}, {"", false, 1, 0}, {"2011.5", false, 0, 0}, {"2012.2", true, 1, 1}};
  for (const auto& c : cas) {
    Etude e;
    e.ir().ajouteDonneeIR();
    e.donnee.GetParamVestra()->setAutoriseImportDossierBNC_SCI(c.autorise);
    vestra::CdeclarationsType declarations;
    for (const char* code : {"2074", "2072", "2042", "9999"}) {
      vestra::CdeclarationType d = declaration(code, code);
      declarations.Adddeclaration(d);
    }
    EXPECT_TRUE(e.impl.ImportXMLDeclarations(declarations, c.version));
    EXPECT_EQ(e.record().getListeFeuillets(3)->size(), c.notes2074) << c.version;
    EXPECT_EQ(e.record().getListeFeuillets(5)->size(), c.notes2072) << c.version;
    EXPECT_EQ(e.record().getListeFeuillets(0)->size(), 1u) << c.version;
  }
}

TEST(Declarations, NotesCutAppendedAndSlotsByHousehold) {
  Etude e;
  e.AjouteNote(0, "déjà là", "");
  // Both texts are longer than a note keeps: 100 characters come back as 80, and 4000 as 3072. The
  // false answer on list 0 does not mean that nothing was stored, since the list grows to two
  // notes with the cut one at its end.
  vestra::Cnotes_jointesType notes = NotesJointes("7", std::string(100, 'T'), std::string(4000, 'c'));
  EXPECT_FALSE(e.impl.ImportXMLNotesJointes(0, notes));  // the slot already held one
  ASSERT_EQ(e.record().getListeFeuillets(0)->size(), 2u);
  EXPECT_EQ(std::string(e.record().getListeFeuillets(0)->at(1).titre), std::string(80, 'T'));
  EXPECT_EQ(std::string(e.record().getListeFeuillets(0)->at(1).corps), std::string(3072, 'c'));
  EXPECT_TRUE(e.impl.ImportXMLNotesJointes(6, notes));
  EXPECT_FALSE(e.impl.ImportXMLNotesJointes(10, notes));

  // Households 0 and 1 use the 2042 slots 0 and 6; household 2 its own, 20.
  e.FoyersJusquA(2);
  e.AjouteNote(20, "du foyer 2", "");
  e.AjouteNote(20, "encore", "");
  e.AjouteNote(20, "et encore", "");
  // The lists hold different numbers of notes, so the count tells which one was written: 2 in list
  // 0 (the first note and the imported one), 1 in list 6, 3 in list 20. The arguments stay 0 and 6
  // throughout; the current household decides, and for household 2 the list used is neither
  // argument.
  const struct {
    int foyer;
    size_t notes;
  } cas[] = {{0, 2}, {1, 1}, {2, 3}};
  for (const auto& c : cas) {
    e.donnee.GetParamVestra()->setIndiceDonneeIR(c.foyer);
    vestra::CdeclarationType d;
    EXPECT_TRUE(e.impl.exportMDNotesJointes(0, 6, d));
    ASSERT_TRUE(d.Hasnotes_jointes());
    EXPECT_EQ(static_cast<size_t>(d.Getnotes_jointes().Getnote_jointeCount()), c.notes) << c.foyer;
  }
  vestra::CdeclarationType sansNotes;
  EXPECT_TRUE(e.impl.exportMDNotesJointes(2, 8, sansNotes));
  EXPECT_FALSE(sansNotes.Hasnotes_jointes());
}

// Notes as long as their reader keeps, one character less, and a record
// filled to its end without NUL: each is written as its reader reads it
// back.
TEST(Declarations, NotesAtTheLengthsTheirReaderKeepsComeBackAsWritten) {
  for (const size_t longueur : {size_t{79}, size_t{80}, size_t{81}}) {
    Etude source;
    TFeuillet feuillet;
    std::memset(feuillet.titre, 'T', sizeof feuillet.titre);
    std::memset(feuillet.corps, 'c', sizeof feuillet.corps);
    // 2992 is 3072 - 80, so one number drives both texts: 79 gives a title of 79 and a body of
    // 3071, 80 gives 80 and 3072. Both lines test the size of the title, so at 81 neither NUL is
    // placed and the two arrays stay full.
    if (longueur < sizeof feuillet.titre) feuillet.titre[longueur] = '\0';
    if (longueur < sizeof feuillet.titre) feuillet.corps[longueur + 2992] = '\0';
    source.record().getListeFeuillets(4)->push_back(feuillet);
    vestra::Cnotes_jointesType notes;
    ASSERT_TRUE(source.impl.ExportXMLNotesJointes(4, notes));
    Etude lu;
    ASSERT_TRUE(lu.impl.ImportXMLNotesJointes(4, notes));
    const TFeuillet& relue = lu.record().getListeFeuillets(4)->at(0);
    EXPECT_EQ(std::string(relue.titre), std::string(std::min<size_t>(longueur, 80), 'T')) << longueur;
    EXPECT_EQ(std::string(relue.corps), std::string(std::min<size_t>(longueur + 2992, 3072), 'c')) << longueur;
    // The element is compared with the note read back to show that the writer cuts by itself. If
    // it wrote the 81st character and left the reader to drop it, the two checks above would still
    // pass.
    EXPECT_EQ(static_cast<std::string>(notes.Getnote_jointeAt(0).Gettitre()), std::string(relue.titre)) << longueur;
    EXPECT_EQ(static_cast<std::string>(notes.Getnote_jointeAt(0).Getcorps()), std::string(relue.corps)) << longueur;
  }
}

TEST(ClientAndStudy, LettersNamesAndFormatCodes) {
  Etude e;
  TListeLettres client, etude;
  e.impl.creeLettrageClient(client.address(), 1);
  e.impl.creeLettrageEtude(etude.address(), 0);
  EXPECT_EQ(client.get()->numero, 14);  // designates the last letter added
  EXPECT_EQ(client.first()->format, 'S');
  EXPECT_EQ(etude.first()->format, 0);
  std::vector<int16_t> numeros;
  // The list has its own order, not that of the numbers: 10 comes before 9, 18 after 22, and 11 to
  // 17 are absent. A position in it says nothing about a letter's number.
  for (structListeLettres* l = etude.first(); !FinListeLettre(l); l = VaLettreSuivante(l)) numeros.push_back(l->numero);
  EXPECT_EQ(numeros, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 19, 21, 22, 18, 20, 23, 24}));

  char nom[8] = "xxxxxxx";
  EXPECT_EQ(e.impl.lettrageEtude_GetNom(24, nom, 3), 1);
  EXPECT_STREQ(nom, "Gui");
  EXPECT_EQ(e.impl.lettrageClient_GetNom(15, nom, 7), 0);
  EXPECT_STREQ(nom, "Gui");
}

// The name fills at most `size` characters, NULs after it, and a NUL at
// index `size`: the buffer's next byte is left alone.
TEST(ClientAndStudy, NameLookupEndsTheBufferAtIndexSize) {
  Etude e;
  using GetNom = int (TEchangeXmlImpl::*)(int16_t, char*, int32_t);
  // The size leaves out the last NUL, so the caller's buffer needs size + 1 bytes. "Ville" with 80
  // fills indexes 0 to 4, has NULs from 5 to 80 and leaves 81 alone; with a size of 0 only index 0
  // is written.
  const struct {
    const char* section;
    GetNom getNom;
    int16_t numero;
    int32_t taille;
    const char* nom;
  } cas[] = {
      {"client", &TEchangeXmlImpl::lettrageClient_GetNom, 6, 80, "Ville"},
      {"client", &TEchangeXmlImpl::lettrageClient_GetNom, 11, 3, "Ema"},
      {"client", &TEchangeXmlImpl::lettrageClient_GetNom, 1, 0, ""},
      {"study", &TEchangeXmlImpl::lettrageEtude_GetNom, 24, 80, "Guid"},
      {"study", &TEchangeXmlImpl::lettrageEtude_GetNom, 21, 20, "TYPE_DOSSIER"},
      {"study", &TEchangeXmlImpl::lettrageEtude_GetNom, 9, 7, "TauxEvo"},
  };
  for (const auto& c : cas) {
    char buffer[100];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ((e.impl.*c.getNom)(c.numero, buffer, c.taille), 1) << c.section << " " << c.numero;
    EXPECT_STREQ(buffer, c.nom) << c.section << " " << c.numero;
    for (int32_t i = static_cast<int32_t>(std::strlen(c.nom)); i <= c.taille; ++i) {
      EXPECT_EQ(buffer[i], '\0') << c.section << " " << c.numero << " at " << i;
    }
    EXPECT_EQ(buffer[c.taille + 1], 'x') << c.section << " " << c.numero;
  }
}

TEST(ClientAndStudy, SpecialTransfers) {
  Etude e;
  e.record().SetTauxEvolutionIR(2.0);
  // Only the first field is filled here. After the import `vModification2` holds "6.1" as well: it
  // is filled at reading, from the letter of `vModification`.
  std::strcpy(e.record().vModification, "6.1");
  vestra::CetudeType etude;
  e.impl.exportXMLEtude(etude);
  const std::string texte = Texte(etude, "etude");
  EXPECT_NE(texte.find("<lettre code=\"TauxEvolutionIR\">2.00</lettre>"), std::string::npos);
  EXPECT_NE(texte.find("<lettre code=\"VModification\">6.1</lettre>"), std::string::npos);
  EXPECT_NE(texte.find("<lettre code=\"Devise\">0</lettre>"), std::string::npos);
  EXPECT_EQ(texte.find("vModification2"), std::string::npos);

  Etude lu;
  lu.donnee.setGuid("{AVANT}");
  std::strcpy(lu.record().descriptif, "effacé");
  EXPECT_TRUE(lu.impl.importXMLEtude(etude, ""));
  EXPECT_STREQ(lu.record().vModification, "6.1");
  EXPECT_STREQ(lu.record().vModification2, "6.1");
  EXPECT_EQ(lu.donnee.getGuid(), "");  // the written id was the empty GUID

  // Without id nor base: the GUID stays; the seventeen empty letters clear the fields.
  Etude vide;
  // An id that is present but empty replaces the GUID, as above, while an absent id leaves it.
  // Letters follow another rule: an absent one counts as empty and clears its field.
  vide.donnee.setGuid("{GARDE}");
  std::strcpy(vide.record().descriptif, "effacé");
  EXPECT_TRUE(vide.impl.importXMLEtude(vestra::CetudeType(), ""));
  EXPECT_EQ(vide.donnee.getGuid(), "{GARDE}");
  EXPECT_STREQ(vide.record().descriptif, "");

  // A client letter of an unknown code changes nothing.
  Etude client;
  std::strcpy(client.record().getEtatCivilDossier()->nom, "Garde");
  vestra::CclientType c;
  vestra::CbaseType base;
  vestra::ClettreType lettre(std::string("Autre"));
  lettre.Addcode(altova::CSchemaString("NomDeJeuneFille"));
  base.Addlettre(lettre);
  c.Addbase(base);
  EXPECT_TRUE(client.impl.importXMLClient(c, ""));
  EXPECT_STREQ(client.record().getEtatCivilDossier()->nom, "Garde");
}

TEST(ClientAndStudy, PasswordScrambling) {
  using vtqtransfer::BrouilleMotDePasse;
  using vtqtransfer::DebrouilleMotDePasse;
  // The scrambled length is fixed for a given text even though its characters vary from call to
  // call. The last case holds letters of several bytes, which have to come back byte for byte.
  const struct {
    std::string clair;
    size_t longueur;
  } cas[] = {{"", 0}, {"a", 4}, {"ab", 8}, {"motdepasse-de-24-lettres", 99}, {"é€ü", 13}};
  for (const auto& c : cas) {
    const std::string brouille = BrouilleMotDePasse(c.clair);
    EXPECT_EQ(brouille.size(), c.longueur) << c.clair;
    EXPECT_EQ(DebrouilleMotDePasse(brouille), c.clair);
  }
  EXPECT_EQ(DebrouilleMotDePasse("x"), "");
  // Two scrambled passwords therefore cannot be compared with each other; only the unscrambled
  // texts can.
  EXPECT_NE(BrouilleMotDePasse("secret"), BrouilleMotDePasse("secret"));

  // Through the study section: a password longer than 24 characters is cut to 24.
  Etude e;
  e.donnee.SetPassWrd("un-mot-de-passe-bien-trop-long-pour-la-lettre");
  vestra::CetudeType etude;
  e.impl.exportXMLEtude(etude);
  Etude lu;
  lu.impl.importXMLEtude(etude, "");
  EXPECT_STREQ(lu.donnee.GetPassWrd(), "un-mot-de-passe-bien-tro");
}

}  // namespace
