// The host holds pointers into its study (a household, an attached note)
// across an import. A refused import leaves the study's records where they
// were: what the host holds still designates them, with their values (under
// AddressSanitizer a record moved away is a read of freed memory).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/etude.h"
#include "support/etude_remplie.h"
#include "vtqtransfer/TEchangeXml.h"

namespace pointeurs_hote {

using vtqtransfer::test::Etude;

TEST(HostPointers, ARefusedImportLeavesTheRecordsWhereTheHostHoldsThem) {
  // A text of six households, whose last foreign-income list has no code:
  // the reading stops at the last household's 2047, after the households,
  // their declarations and their notes have grown the study's lists.
  Etude source;
  vtqtransfer::test::RemplitTout(source, 6);
  std::string texte;
  ASSERT_TRUE(source.impl.exportXml(texte, 0));
  const std::string code = "<code>VALEUR_MOBILIERE</code>";
  const size_t derniere = texte.rfind(code);
  ASSERT_NE(derniere, std::string::npos);
  texte.erase(derniere, code.size());

  Etude e;
  e.Remplit();
  TDonneeIR* foyer = e.donnee.getDonneeIR(0);
  TListeFeuillet* notes = e.record().getListeFeuillets(0);
  const TFeuillet* note = &notes->front();
  TEchangeXml echange(e.donnee);
  EXPECT_FALSE(echange.chargementXML(texte));
  EXPECT_NE(echange.getMessageRefus().find("foyer fiscal n° 6"), std::string::npos) << echange.getMessageRefus();
  EXPECT_NE(echange.getMessageRefus().find("formulaire 2047"), std::string::npos) << echange.getMessageRefus();
  EXPECT_EQ(e.donnee.getDonneeIR(0), foyer);
  EXPECT_EQ(foyer->getGuid(), "{FOYER0}");
  EXPECT_EQ(foyer->getIdentDonnee()->getListePersonnes().front(), "Jean 0");
  EXPECT_EQ(e.record().getListeFeuillets(0), notes);
  EXPECT_EQ(&notes->front(), note);
  EXPECT_STREQ(note->titre, "Titre 2042");
  EXPECT_EQ(e.donnee.getNbDonneesIR(), 2);

  // The same text whole is read: the pointers then follow the study's new
  // records, which the host takes anew.
  Etude lu;
  lu.Remplit();
  TEchangeXml lecture(lu.donnee);
  ASSERT_TRUE(lecture.chargementXML(texte.insert(derniere, code))) << lecture.getMessageRefus();
  EXPECT_EQ(lu.donnee.getNbDonneesIR(), 6);
  EXPECT_EQ(lu.foyer(5).getGuid(), "{FOYER-5}");
}

}  // namespace pointeurs_hote
