// A request migrated before it is read: what the migration cannot write in
// the encoding of its stylesheets fails the migration, with its reason in the
// log; what it can write is read as the request held it.
#include <gtest/gtest.h>

#include <string>

#include "suite/log_capture.h"
#include "test_qmx.h"

using qmxtest::Adaptateur;
using qmxtest::Message;

namespace {

TEST(MigrationEncoding, RequestsInWindows1252MigratedToLatin1) {
  const struct {
    const char* what;
    std::string personne;  // the element holding the person, in the 2.2 request
    std::string lu;        // the id the adapter reads; "" when the migration fails
    std::string raison;    // the transformer's reason, logged
  } cases[] = {
      {"value outside Latin-1", "<personne identifiant=\"Œdipe\"/>", "Œdipe", ""},
      {"name outside Latin-1", "<personne identifiant=\"Œdipe\"><Œuvre/></personne>", "",
       "XSLTransformerDotNet: Le résultat ne peut pas être écrit en « ISO-8859-1 » : le nom d'élément « Œuvre » "
       "contient le caractère U+0152."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string lu;
    Adaptateur adapter("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<qmx version=\"2.2\"><services><service "
                       "id=\"S1\"/></services><etudes><etude id=\"E1\"><personnes>" + c.personne +
                           "</personnes></etude></etudes></qmx>",
                       [&lu](Adaptateur&, QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type&) {
                         QMX_mapping::Cpersonne_type p =
                             in.Getetudes().GetetudeAt(0).Getpersonnes().GetpersonneAt(0);
                         if (p.Hasid()) lu = std::string(p.Getid());
                       });
    adapter.SetActiveTransformIn(true);
    suite::test::LogCapture log;
    const auto statut = qmxtest::StatutDe(adapter.Execute());
    EXPECT_EQ(lu, c.lu);
    if (c.raison.empty()) {
      EXPECT_EQ(adapter.appels, 1);
      EXPECT_TRUE(statut.messages.empty());
      continue;
    }
    EXPECT_EQ(adapter.appels, 0);
    EXPECT_EQ(statut.messages, (std::vector<Message>{{"ERR", "Echec lors de la transformation du flux entrée."}}));
    EXPECT_TRUE(log.Contains("tessaly.qmx.transform", "ERROR", c.raison));
  }
}

}  // namespace
