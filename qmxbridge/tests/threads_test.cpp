// Mapping managers on eight threads at once, each thread with its own
// managers: every run gives what it gives alone, and each thread's context
// value names its own managers.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "test_qmx.h"

using qmxtest::Adaptateur;

namespace {

// What a run gave: the saved text, the person the adapter read, and whether
// the context named the adapter while it ran and was put back after.
struct Outcome {
  std::string text;
  std::string personne;
  bool contextOwn = false;
  bool contextRestored = false;
  bool operator==(const Outcome& o) const {
    return text == o.text && personne == o.personne && contextOwn == o.contextOwn &&
           contextRestored == o.contextRestored;
  }
};

void readPersonne(QMX_mapping::Cqmx_type& in, std::string& personne) {
  if (!in.Hasetudes()) return;
  QMX_mapping::Cpersonne_type p = in.Getetudes().GetetudeAt(0).Getpersonnes().GetpersonneAt(0);
  if (p.Hasid()) personne = std::string(p.Getid());
}

Adaptateur::Corps reading(std::string& personne) {
  return [&personne](Adaptateur& self, QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type&) {
    readPersonne(in, personne);
    self.AddError("Traité", "INF");
  };
}

// A one-shot run migrated in from 2.2 and, when asked, back out to it.
Outcome oneShot(bool migrateOut) {
  const intptr_t before = MappingXML::GetContext();
  Outcome o;
  Adaptateur adapter(qmxtest::kRequete22, reading(o.personne));
  adapter.SetActiveTransformIn(true);
  adapter.SetActiveTransformOut(migrateOut);
  o.text = adapter.Execute();
  o.contextOwn = adapter.contexte == reinterpret_cast<intptr_t>(&adapter);
  o.contextRestored = MappingXML::GetContext() == before;
  return o;
}

// A staged run: one manager loads and saves, another maps.
Outcome staged() {
  const intptr_t before = MappingXML::GetContext();
  Outcome o;
  Adaptateur loader(qmxtest::kRequete24);
  Adaptateur worker("", reading(o.personne));
  loader.SetIDServiceEnCours("S1");
  if (loader.Load(qmxtest::kRequete24)) loader.Execute(worker);
  o.text = loader.Save();
  o.contextOwn = worker.contexte == reinterpret_cast<intptr_t>(&worker);
  o.contextRestored = MappingXML::GetContext() == before;
  return o;
}

// A refused request, reported in the response.
Outcome refused() {
  const intptr_t before = MappingXML::GetContext();
  Outcome o;
  Adaptateur adapter("<qmx version=\"2.4\"><services>", reading(o.personne));
  o.text = adapter.Execute();
  o.contextOwn = true;  // the adapter never runs
  o.contextRestored = MappingXML::GetContext() == before;
  return o;
}

TEST(MappingThreads, EightThreadsRunTheirOwnManagersAsOneDoes) {
  const std::vector<std::function<Outcome()>> runs = {
      [] { return oneShot(false); }, [] { return oneShot(true); }, staged, refused};
  std::vector<Outcome> alone;
  for (const auto& run : runs) alone.push_back(run());
  EXPECT_EQ(alone[0].personne, "Hélène");
  EXPECT_NE(alone[1].text.find("identifiant=\"Hélène\""), std::string::npos) << alone[1].text;
  EXPECT_EQ(alone[2].personne, "CLIENT");
  EXPECT_EQ(qmxtest::StatutDe(alone[3].text).code, "ERR");
  for (const Outcome& o : alone) EXPECT_TRUE(o.contextOwn && o.contextRestored);

  constexpr int kThreads = 8;
  constexpr int kRunsPerThread = 12;
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRunsPerThread; ++r) {
        const std::size_t i = static_cast<std::size_t>(t + r) % runs.size();
        if (!(runs[i]() == alone[i])) ++mismatches;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
