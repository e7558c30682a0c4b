// Service frames, response statuses and messages.
#include <gtest/gtest.h>

#include "test_qmx.h"

using qmxtest::Adaptateur;
using qmxtest::Message;
using qmxtest::StatutDe;

namespace {

// A nullptr leaves the element out of the status altogether instead of adding an empty one, so the
// cases can tell a missing code or severity from one that holds text.
QMX_mapping::Cstatut_reponse_type statutAvec(const char* code, const char* severite) {
  QMX_mapping::Cstatut_reponse_type statut;
  if (code != nullptr) statut.Addcode(QMX_mapping::Cstatut_reponse_code(code));
  if (severite != nullptr) statut.Addseverite(QMX_mapping::Cseverite_type_code(severite));
  return statut;
}

// Each case starts from a fresh status and adds one message. The code follows the severity that is
// kept: ERR gives ERR, while INF and WAR give OK.
TEST(AddErrorXML, TheStatusKeepsTheGravestSeverity) {
  struct Case {
    const char* code;
    const char* severite;    // of the status before; nullptr: none
    const char* message;     // severity of the message; nullptr: none
    const char* apresCode;
    const char* apresSeverite;
  };
  // With {"OK", "WAR", "ERR"} the message is graver, so both fields become ERR; with {"OK", "WAR",
  // "INF"} nothing changes. A code without a severity does not count: {"ERR", nullptr, "INF"} ends
  // as OK and INF. A severity outside the known ones is left alone along with its code, even when
  // an ERR arrives.
  const Case cases[] = {
      {nullptr, nullptr, "WAR", "OK", "WAR"}, {"OK", "WAR", "ERR", "ERR", "ERR"},
      {"ERR", "ERR", "INF", "ERR", "ERR"},    {"ERR", nullptr, "INF", "OK", "INF"},
      {"OK", "WAR", "INF", "OK", "WAR"},      {"OK", "INF", "ERR", "ERR", "ERR"},
      {"OK", "WAR", nullptr, "OK", "WAR"},    {"OK", "???", "ERR", "OK", "???"},
  };
  Adaptateur manager("");
  for (const auto& c : cases) {
    QMX_mapping::Cstatut_reponse_type statut = statutAvec(c.code, c.severite);
    QMX_mapping::Cmessage_type message;
    if (c.message != nullptr) message.Addseverite(QMX_mapping::Cseverite_type_code(c.message));
    message.Addtexte(altova::CSchemaString("texte"));
    manager.AddErrorXML(statut, message);
    EXPECT_EQ(std::string(statut.Getcode()), c.apresCode);
    EXPECT_EQ(std::string(statut.Getseverite()), c.apresSeverite);
    // The code has to be replaced, not appended: most cases already hold one before the call.
    EXPECT_EQ(statut.GetcodeCount(), 1);
    // A message given without a severity is stored as INF, and the severity already in the status
    // stays.
    EXPECT_EQ(std::string(statut.GetmessageAt(0).Getseverite()), c.message ? c.message : "INF");
  }
}

TEST(AddErrorXML, MessagesAccumulateInOrder) {
  Adaptateur manager("");
  QMX_mapping::Cstatut_reponse_type statut;
  // The gravest message comes in the middle, so the ERR code checked at the end shows that the
  // later INF did not lower it.
  for (const char* severite : {"WAR", "ERR", "INF"}) {
    QMX_mapping::Cmessage_type message = MakeMessage(std::string("m") + severite, severite);
    manager.AddErrorXML(statut, message);
  }
  // The overload that takes only a text records its message as ERR.
  manager.AddErrorXML(statut, "sans sévérité donnée");
  ASSERT_EQ(statut.GetmessageCount(), 4);
  EXPECT_EQ(std::string(statut.GetmessageAt(0).Gettexte()), "mWAR");
  EXPECT_EQ(std::string(statut.GetmessageAt(2).Gettexte()), "mINF");
  EXPECT_EQ(std::string(statut.GetmessageAt(3).Getseverite()), "ERR");
  EXPECT_EQ(std::string(statut.Getcode()), "ERR");
}

TEST(Services, PositionsAndLookupsById) {
  Adaptateur manager("");
  QMX_mapping::Cqmx_type root = qmxtest::Lire(
      "<qmx><services><service code=\"x\"/><service id=\"S2\"/><service id=\"S3\"/></services></qmx>");
  // Positions count every service from 0, including the first one here, which has a code but no
  // id; S2 is therefore at 1.
  EXPECT_EQ(manager.FindPosServiceFromID(root, "S2"), 1);
  EXPECT_EQ(manager.FindPosServiceFromID(root, "S3"), 2);
  // 0 is also the position of the first service, so this result alone cannot tell a match from a
  // miss. FindServiceFromID reports that through its found flag.
  EXPECT_EQ(manager.FindPosServiceFromID(root, "absent"), 0);
  EXPECT_EQ(manager.FindPosServiceFromID(root, ""), 0);
  bool found = false;
  EXPECT_EQ(std::string(manager.FindServiceFromID(root, "S3", found).Getid()), "S3");
  EXPECT_TRUE(found);
  // found is still true from the lookup of S3, so the call itself has to set it back to false.
  manager.FindServiceFromID(root, "absent", found);
  EXPECT_FALSE(found);
  QMX_mapping::Cqmx_type bare = qmxtest::Lire("<qmx/>");
  EXPECT_EQ(manager.FindPosServiceFromID(bare, "S2"), 0);
  manager.FindServiceFromID(bare, "S2", found);
  EXPECT_FALSE(found);
}

TEST(Services, UpdateVersionLeavesExactlyOne) {
  Adaptateur manager("");
  // An existing version is overwritten, and a root without one receives it; neither may end with
  // two.
  QMX_mapping::Cqmx_type root = qmxtest::Lire("<qmx version=\"2.1.10\"/>");
  manager.UpdateVersion(root);
  EXPECT_EQ(root.GetversionCount(), 1);
  EXPECT_EQ(std::string(root.Getversion()), "2.4");
  QMX_mapping::Cqmx_type bare = qmxtest::Lire("<qmx/>");
  manager.UpdateVersion(bare);
  EXPECT_EQ(std::string(bare.Getversion()), "2.4");
}

TEST(Services, IsolatedFrameCopiesTheFirstServiceIdAndCode) {
  Adaptateur manager("");
  QMX_mapping::Cqmx_type in = qmxtest::Lire(
      "<qmx><services><service id=\"S1\" code=\"vestra_suivi_etudes\"/><service id=\"S2\"/></services></qmx>");
  QMX_mapping::Cqmx_type out;
  manager.EcrireServiceIsole(in, out);
  // The second call writes to the same output: a new service list is appended and the first stays
  // as it was.
  QMX_mapping::Cqmx_type bare = qmxtest::Lire("<qmx/>");
  manager.EcrireServiceIsole(bare, out);
  ASSERT_EQ(out.GetservicesCount(), 2);
  QMX_mapping::Cservice_type copied = out.GetservicesAt(0).Getservice();
  EXPECT_EQ(std::string(copied.Getid()), "S1");
  EXPECT_EQ(std::string(copied.Getcode()), "vestra_suivi_etudes");
  EXPECT_EQ(out.GetservicesAt(0).GetserviceCount(), 1);
  QMX_mapping::Cservice_type empty = out.GetservicesAt(1).Getservice();
  // An input without services still yields a frame, whose id and code are absent rather than
  // empty.
  EXPECT_FALSE(empty.Hasid());
  EXPECT_FALSE(empty.Hascode());
}

TEST(EcrireException, MessagesReachTheCurrentServiceResponse) {
  Adaptateur manager("");
  QMX_mapping::Cqmx_type in = qmxtest::Lire(
      "<qmx><services><service id=\"S1\"/><service id=\"S2\"><reponse><statut code=\"OK\"/></reponse>"
      "</service></services></qmx>");
  QMX_mapping::Cqmx_type out;
  // The current id selects the service that receives the messages. S2 comes second and already has
  // a status, which must be extended rather than doubled.
  manager.SetIDServiceEnCours("S2");
  QMX_mapping::Cmessage_type first = MakeMessage("un", "WAR");
  QMX_mapping::Cmessage_type second = MakeMessage("deux", "INF");
  manager.EcrireException(first, in, out);
  manager.EcrireException(second, in, out);
  QMX_mapping::Cstatut_reponse_type statut = in.Getservices().GetserviceAt(1).Getreponse().Getstatut();
  EXPECT_EQ(statut.GetmessageCount(), 2);
  EXPECT_EQ(std::string(statut.Getseverite()), "WAR");
  EXPECT_FALSE(in.Getservices().GetserviceAt(0).Hasreponse());
  // Outside creation mode the response goes into the input document, and the output stays
  // untouched.
  EXPECT_FALSE(out.Hasservices());
}

TEST(EcrireException, EachMessageInCreationModeAddsAServiceList) {
  Adaptateur manager("");
  manager.SetModeCreation(true);
  QMX_mapping::Cqmx_type in = qmxtest::Lire("<qmx><services><service id=\"S1\" code=\"vestra_suivi_etudes\"/></services></qmx>");
  QMX_mapping::Cqmx_type out;
  // No current id is set, so both frames take the id and code of the input's first service.
  for (const char* text : {"un", "deux"}) {
    QMX_mapping::Cmessage_type message = MakeMessage(text, "INF");
    manager.EcrireException(message, in, out);
  }
  const auto statut = StatutDe(out);
  EXPECT_EQ(statut.listes, 2);
  EXPECT_EQ(statut.service, "S1");
  EXPECT_EQ(statut.messages, (std::vector<Message>{{"INF", "un"}, {"INF", "deux"}}));
  for (int i = 0; i < 2; ++i) {
    QMX_mapping::Cservice_type frame = out.GetservicesAt(i).Getservice();
    EXPECT_EQ(std::string(frame.Getid()), "S1") << i;
    EXPECT_EQ(std::string(frame.Getcode()), "vestra_suivi_etudes") << i;
  }
  // The second call adds its own frame, but its message joins "un" in the response of the first
  // one, so the later frame stays without a response.
  EXPECT_FALSE(out.GetservicesAt(1).Getservice().Hasreponse());
  EXPECT_FALSE(in.Getservices().Getservice().Hasreponse());
}

TEST(EcrireException, ADocumentWithoutServicesGetsAFrameInsteadOfFailing) {
  Adaptateur manager("");
  // The first document lacks the service list, the second has an empty one. Both must end with a
  // single list: it is created in one case and reused in the other.
  for (const char* text : {"<qmx/>", "<qmx><services/></qmx>"}) {
    QMX_mapping::Cqmx_type in = qmxtest::Lire(text);
    QMX_mapping::Cqmx_type out;
    QMX_mapping::Cmessage_type message = MakeMessage("perdu ?", "ERR");
    manager.EcrireException(message, in, out);
    const auto statut = StatutDe(in);
    EXPECT_EQ(statut.listes, 1) << text;
    EXPECT_EQ(statut.messages, (std::vector<Message>{{"ERR", "perdu ?"}})) << text;
  }
}

}  // namespace
