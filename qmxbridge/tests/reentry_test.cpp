// Adapters and transformers that call back into the manager while it runs:
// whatever they call, the documents an enclosing call uses stay alive, the
// calls that would free them are refused in the manager's error style, and
// what the adapters write reaches the saved response.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "suite/log_capture.h"
#include "test_qmx.h"
#include "wyqxslt/XMLTransform.h"

namespace {

using qmxtest::Adaptateur;
using qmxtest::Message;
using qmxtest::StatutDe;

const char* const kJournalReentree = "tessaly.qmx.mapping";
const std::string kLoadRefuse = "Le flux chargé est en cours d'utilisation (Load).";
const std::string kSaveRefuse = "Le flux chargé est en cours d'utilisation (Save).";
const std::string kExecuteRefuse = "Le flux chargé est en cours d'utilisation (Execute).";

using Corps = Adaptateur::Corps;

// What an adapter run by m.Execute(adapter) does to m from inside its Mapping,
// then what it writes afterwards.
struct ReentryCase {
  const char* name;
  std::function<void(MappingXML& m)> call;
  std::string refusal;  // "" when the call is allowed
};

// The adapter that calls back writes a message before and after its call:
// both reach the response that the enclosing Save writes.
TEST(Reentry, CallsIntoTheManagerFromAStagedMapping) {
  Adaptateur voisin(
      "", [](Adaptateur& self, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) { self.AddError("Voisin", "INF"); });
  Adaptateur seul(qmxtest::kRequete24, [](Adaptateur& self, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) {
    self.AddError("Seul", "INF");
  });
  const ReentryCase cases[] = {
      {"Save", [](MappingXML& m) { EXPECT_EQ(m.Save(), ""); }, kSaveRefuse},
      {"Load", [](MappingXML& m) { EXPECT_FALSE(m.Load(qmxtest::kRequete24)); }, kLoadRefuse},
      {"Load of an empty text", [](MappingXML& m) { EXPECT_FALSE(m.Load("")); }, kLoadRefuse},
      {"Execute with another adapter", [&](MappingXML& m) { m.Execute(voisin); }, ""},
      {"one-shot Execute", [](MappingXML& m) { EXPECT_NE(m.Execute(), ""); }, ""},
  };
  for (const ReentryCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int32_t exceptionMode : {4, 6}) {
      SCOPED_TRACE(exceptionMode);
      Adaptateur m(qmxtest::kRequete24);
      m.SetModeException(exceptionMode);
      ASSERT_TRUE(m.Load(qmxtest::kRequete24));
      voisin.appels = 0;
      bool thrown = false;
      Adaptateur autre("", [&](Adaptateur& self, QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type&) {
        self.AddError("Avant", "WAR");
        try {
          c.call(m);
        } catch (const std::runtime_error& e) {
          thrown = true;
          EXPECT_EQ(e.what(), c.refusal);
        }
        // The documents are still there: the input root reads, and what is
        // queued afterwards is written by the same flush.
        EXPECT_EQ(std::string(in.Getetudes().GetetudeAt(0).Getid()), "E1");
        self.AddError("Après", "INF");
      });
      suite::test::LogCapture log;
      m.Execute(autre);
      EXPECT_EQ(autre.appels, 1);
      EXPECT_EQ(thrown, !c.refusal.empty() && exceptionMode == 6);
      if (!c.refusal.empty()) {
        EXPECT_EQ(m.GetDerniereErreur(), c.refusal);
        EXPECT_TRUE(log.Contains(kJournalReentree, "ERROR", c.refusal));
      } else {
        EXPECT_TRUE(log.Lines(kJournalReentree, "ERROR").empty());
      }
      const std::string saved = m.Save();
      // The other adapter's queue is flushed when its own Mapping ends,
      // before the caller's: its message comes first.
      std::vector<Message> expected;
      if (voisin.appels == 1) expected.push_back({"INF", "Voisin"});
      expected.push_back({"WAR", "Avant"});
      expected.push_back({"INF", "Après"});
      EXPECT_EQ(StatutDe(saved).messages, expected) << saved;
      // The run is over: the manager loads and saves again.
      EXPECT_TRUE(m.Load(qmxtest::kRequete24));
      EXPECT_NE(m.Save(), "");
    }
  }
}

// The adapter's own Mapping, run by Execute(*this), and a one-shot run of the
// manager from inside it, which calls Save of the staged run once more.
TEST(Reentry, TheManagersOwnMappingAndNestedRunsOfIt) {
  int depth = 0;
  std::string unique;
  Adaptateur m(qmxtest::kRequete24,
               [&depth, &unique](Adaptateur& self, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) {
                 const int niveau = ++depth;
                 if (niveau == 1) {
                   unique = self.Execute();     // its own one-shot run, on its own documents
                   EXPECT_EQ(self.Save(), "");  // still refused: the staged run is in use
                 }
                 self.AddError("Niveau " + std::to_string(niveau), "INF");
               });
  ASSERT_TRUE(m.Load(qmxtest::kRequete24));
  m.Execute(m);
  EXPECT_EQ(m.appels, 2);
  EXPECT_EQ(m.GetDerniereErreur(), kSaveRefuse);
  // The one-shot run flushed the queue it found (level 2) into its own
  // response; level 1 was queued after it and goes with the staged run.
  EXPECT_EQ(StatutDe(unique).messages, (std::vector<Message>{{"INF", "Niveau 2"}}));
  EXPECT_EQ(StatutDe(m.Save()).messages, (std::vector<Message>{{"INF", "Niveau 1"}}));
}

// Adapters that throw: the documents and the manager stay usable.
TEST(Reentry, AMappingThatThrowsLeavesTheRunUsable) {
  Adaptateur m(qmxtest::kRequete24);
  ASSERT_TRUE(m.Load(qmxtest::kRequete24));
  Adaptateur lanceur("", [](Adaptateur& self, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) {
    self.AddError("Gardé", "WAR");
    throw std::logic_error("bug");
  });
  EXPECT_THROW(m.Execute(lanceur), std::logic_error);
  // Not flushed, not lost: the thrower's queue waits for its next flush.
  Adaptateur ecrivain(
      "", [](Adaptateur& self, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) { self.AddError("Ensuite", "INF"); });
  m.Execute(ecrivain);
  const auto statut = StatutDe(m.Save());
  EXPECT_EQ(statut.messages, (std::vector<Message>{{"INF", "Ensuite"}}));
  EXPECT_TRUE(m.Load(qmxtest::kRequete24));
  EXPECT_NE(m.Save(), "");
}

// Managers inside managers: each staged run keeps its own documents, and a
// call into the enclosing manager from the inner one is refused as well.
TEST(Reentry, NestedManagers) {
  Adaptateur exterieur(qmxtest::kRequete24);
  ASSERT_TRUE(exterieur.Load(qmxtest::kRequete24));
  std::string interieurSauve;
  Adaptateur pont("", [&](Adaptateur& self, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) {
    Adaptateur interieur(qmxtest::kRequete24);
    ASSERT_TRUE(interieur.Load(qmxtest::kRequete24));
    Adaptateur hostile("", [&](Adaptateur& h, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) {
      EXPECT_EQ(exterieur.Save(), "");
      EXPECT_FALSE(exterieur.Load(qmxtest::kRequete24));
      h.AddError("Intérieur", "INF");
    });
    interieur.Execute(hostile);
    interieurSauve = interieur.Save();
    self.AddError("Extérieur", "INF");
  });
  exterieur.Execute(pont);
  EXPECT_EQ(StatutDe(interieurSauve).messages, (std::vector<Message>{{"INF", "Intérieur"}}));
  EXPECT_EQ(StatutDe(exterieur.Save()).messages, (std::vector<Message>{{"INF", "Extérieur"}}));
  EXPECT_EQ(exterieur.GetDerniereErreur(), kLoadRefuse);
}

// A migration's transformer is host code too: from inside a Load or a Save
// it cannot free the strategy that runs it.
MappingXML* g_cible = nullptr;
std::vector<std::string> g_vus;

std::string TransformateurHostile(const std::string& xml, const std::string&) {
  if (g_cible != nullptr) {
    Adaptateur autre("");
    g_cible->Execute(autre);
    g_vus.push_back(g_cible->GetDerniereErreur());
    g_vus.push_back(g_cible->Save());
    g_vus.push_back(g_cible->GetDerniereErreur());
    g_vus.push_back(g_cible->Load(qmxtest::kRequete24) ? "chargé" : "refusé");
    g_vus.push_back(g_cible->GetDerniereErreur());
  }
  return xml;
}

TEST(Reentry, ATransformerCallingBackDuringLoadAndSave) {
  Adaptateur m(qmxtest::kRequete22);
  m.SetActiveTransformIn(true);
  m.SetActiveTransformOut(true);
  g_cible = &m;
  g_vus.clear();
  registerXSLTransformer(&TransformateurHostile);
  const bool loaded = m.Load(qmxtest::kRequete22);
  const std::vector<std::string> pendantLoad = g_vus;
  g_vus.clear();
  const std::string saved = m.Save();
  const std::vector<std::string> pendantSave = g_vus;
  registerXSLTransformer(nullptr);
  g_cible = nullptr;

  EXPECT_TRUE(loaded);
  const std::vector<std::string> refusals = {kExecuteRefuse, "", kSaveRefuse, "refusé", kLoadRefuse};
  // One step per stylesheet: 2.2 to 2.4 by one sheet, and back.
  ASSERT_EQ(pendantLoad.size(), refusals.size());
  EXPECT_EQ(pendantLoad, refusals);
  EXPECT_EQ(pendantSave, refusals);
  EXPECT_NE(saved.find("<qmx version=\"2.4\""), std::string::npos) << saved;  // the transformer copies
  EXPECT_TRUE(m.Load(qmxtest::kRequete24));
  EXPECT_NE(m.Save(), "");
}

}  // namespace
