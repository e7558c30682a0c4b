// What the libraries a host loads keep of the calls they are given: the
// assertion reports (a report name asked outside the list), the report
// engine's record of its calls, the PDF writer's record of its calls, the
// message boxes shown and the printers' jobs. Each keeps its latest entries
// for the tests that read them, and nothing more: the memory held is the same
// after 1 000 calls and after 40 000 (5 000 print jobs).
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "suite/address_sanitizer.h"
#if SUITE_ADDRESS_SANITIZER
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "owl/controls.h"
#include "owl/message_loop.h"
#include "owl/printer.h"
#include "vrd/liste_rapport_ref.h"
#include "vrdengine/element_prn.h"
#include "vrdengine/lib_pdf.h"
#include "wyq/assert.h"
#include "wyqctrl/docking.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

// The bytes the process has allocated and not freed.
size_t OctetsVivants() {
#if SUITE_ADDRESS_SANITIZER
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// The bytes still held after `appels` calls of `appel`, the record emptied
// first by `vide`.
size_t Retenus(const std::function<void()>& vide, const std::function<void(int32_t)>& appel, int32_t appels) {
  vide();
  const size_t avant = OctetsVivants();
  for (int32_t i = 0; i < appels; ++i) appel(i);
  const size_t apres = OctetsVivants();
  return apres > avant ? apres - avant : 0;
}

// 40 000 calls hold no more than 1 000 did, give or take a few kilobytes
// (the unbounded records held 60 to 150 bytes per call).
constexpr size_t kEcart = 16 * 1024;

TEST(Records, AssertionReportsKeepTheLatestOnly) {
  ListeRapportRef liste;  // empty: every name asked is outside it
  const auto vide = [] { wyq::Assert::ClearReports(); };
  const auto appel = [&liste](int32_t) { liste.get_nom_rapport(3); };
  const size_t mille = Retenus(vide, appel, 1000);
  const size_t quarante_mille = Retenus(vide, appel, 40000);
  EXPECT_LE(quarante_mille, mille + kEcart) << mille << " then " << quarante_mille;
  // The latest report is there, as the tests read it.
  ASSERT_FALSE(wyq::Assert::Reports().empty());
  EXPECT_LE(wyq::Assert::Reports().size(), 1000u);
  // Reports made on several threads at once all arrive whole.
  wyq::Assert::ClearReports();
  std::vector<std::thread> fils;
  for (int32_t f = 0; f < 4; ++f)
    fils.emplace_back([f] {
      for (int32_t i = 0; i < 200; ++i)
        wyq::Assert::Warn("fil " + std::to_string(f), "records_test", i, 1, "", {{"i", i}});
    });
  for (std::thread& fil : fils) fil.join();
  const std::vector<wyq::AssertReport>& reports = wyq::Assert::Reports();
  ASSERT_FALSE(reports.empty());
  for (const wyq::AssertReport& r : reports) {
    EXPECT_EQ(r.expression.rfind("fil ", 0), 0u);
    ASSERT_EQ(r.values.size(), 1u);
    EXPECT_EQ(r.values[0].value, std::to_string(r.line));
  }
  wyq::Assert::ClearReports();
}

TEST(Records, EngineCallsKeepTheLatestOnly) {
  TDocumentPrn document("Bilan", 0);
  TZelParam param;
  const auto vide = [] { vrdengine::Events().clear(); };
  const auto appel = [&](int32_t i) {
    if (i % 2 == 0) EventDocBegin(&document, param);
    else EventDocEnd(&document, param);
  };
  const size_t mille = Retenus(vide, appel, 1000);
  const size_t quarante_mille = Retenus(vide, appel, 40000);
  EXPECT_LE(quarante_mille, mille + kEcart) << mille << " then " << quarante_mille;
  // The latest calls, in their order.
  ASSERT_GE(vrdengine::Events().size(), 2u);
  EXPECT_EQ(vrdengine::Events()[vrdengine::Events().size() - 2], "EventDocBegin Bilan");
  EXPECT_EQ(vrdengine::Events().back(), "EventDocEnd Bilan");
  vrdengine::Events().clear();
}

TEST(Records, PdfWriterCallsKeepTheLatestOnly) {
  LibWPdf pdf("/nonexistent/records.pdf");  // no document begun: the calls are only recorded
  const auto vide = [] { vrdengine::PdfCalls().clear(); };
  const auto appel = [&pdf](int32_t i) {
    if (i % 2 == 0) pdf.set_orientation(i % 4 == 0 ? PORTRAIT : LANDSCAPE);
    else pdf.end_page();
  };
  const size_t mille = Retenus(vide, appel, 1000);
  const size_t quarante_mille = Retenus(vide, appel, 40000);
  EXPECT_LE(quarante_mille, mille + kEcart) << mille << " then " << quarante_mille;
  ASSERT_GE(vrdengine::PdfCalls().size(), 2u);
  EXPECT_EQ(vrdengine::PdfCalls()[vrdengine::PdfCalls().size() - 2], "set_orientation landscape");
  EXPECT_EQ(vrdengine::PdfCalls().back(), "end_page");
  vrdengine::PdfCalls().clear();
}

// The suite's statements and the kit's message boxes.
TEST(Records, MessageBoxesKeepTheLatestOnly) {
  struct Boite {
    const char* quoi;
    std::function<void()> vide;
    std::function<void(const std::string&)> montre;
    std::function<std::vector<std::string>()> gardes;
    std::function<size_t()> montres;
  };
  const Boite boites[] = {
      {"statements", [] { wyq::misc::ClearStatements(); },
       [](const std::string& texte) { WYQ_STATEMENT(texte, 2, "Attention"); },
       [] {
         std::vector<std::string> textes;
         for (const wyq::misc::Statement& s : wyq::misc::Statements()) textes.push_back(s.text);
         return textes;
       },
       [] { return wyq::misc::StatementsShown(); }},
      {"kit messages", [] { KLB::ClearMessages(); },
       [](const std::string& texte) { KLB::Messages(texte, "Attention", 16); },
       [] {
         std::vector<std::string> textes;
         for (const KLB::Message& m : KLB::RecordedMessages()) textes.push_back(m.text);
         return textes;
       },
       [] { return KLB::MessagesShown(); }},
  };
  for (const Boite& b : boites) {
    SCOPED_TRACE(b.quoi);
    const auto appel = [&b](int32_t i) { b.montre("Impression impossible " + std::to_string(i)); };
    const size_t mille = Retenus(b.vide, appel, 1000);
    const size_t quarante_mille = Retenus(b.vide, appel, 40000);
    EXPECT_LE(quarante_mille, mille + kEcart) << mille << " then " << quarante_mille;
    // The latest ones, in their order; the count of those shown takes in the
    // ones no longer kept.
    const std::vector<std::string> gardes = b.gardes();
    EXPECT_EQ(b.montres(), 40000u);
    ASSERT_GE(gardes.size(), 2u);
    EXPECT_LE(gardes.size(), 1000u);
    EXPECT_EQ(gardes[gardes.size() - 2], "Impression impossible 39998");
    EXPECT_EQ(gardes.back(), "Impression impossible 39999");
    b.vide();
    EXPECT_TRUE(b.gardes().empty());
    EXPECT_EQ(b.montres(), 0u);
  }
}

// The window kit's records: the cursors made current (each wait a screen
// shows) and the messages posted (each window closed, each document opened
// and each message the host posts from its threads).
TEST(Records, CursorsAndPostedMessagesKeepTheLatestOnly) {
  struct Trace {
    const char* quoi;
    std::function<void()> vide;
    std::function<void(int32_t)> appel;
    std::function<std::vector<int64_t>()> gardes;
  };
  const HWND partie = reinterpret_cast<HWND>(uintptr_t{0x7fff0000});  // a window no longer open
  const Trace traces[] = {
      {"cursors", [] { OWL::ClearCursorChanges(); }, [](int32_t i) { OWL::SetCurrentCursor(i); },
       [] { return std::vector<int64_t>(OWL::CursorChanges().begin(), OWL::CursorChanges().end()); }},
      {"posted messages", [] { OWL::ClearPostedMessages(); },
       [partie](int32_t i) {
         OWL::PostMessage(partie, OWL::WM_USER, i, 0);
         OWL::DeliverPostedMessages();
       },
       [] {
         std::vector<int64_t> gardes;
         for (const auto& posted : OWL::PostedMessages()) gardes.push_back(posted.second.wparam);
         return gardes;
       }},
  };
  const int32_t avant = OWL::GetCurrentCursor();
  for (const Trace& t : traces) {
    SCOPED_TRACE(t.quoi);
    const size_t mille = Retenus(t.vide, t.appel, 1000);
    const size_t quarante_mille = Retenus(t.vide, t.appel, 40000);
    EXPECT_LE(quarante_mille, mille + kEcart) << mille << " then " << quarante_mille;
    // The latest ones, in their order.
    const std::vector<int64_t> gardes = t.gardes();
    ASSERT_GE(gardes.size(), 2u);
    EXPECT_LE(gardes.size(), 1000u);
    EXPECT_EQ(gardes[gardes.size() - 2], 39998);
    EXPECT_EQ(gardes.back(), 39999);
    t.vide();
    EXPECT_TRUE(t.gardes().empty());
  }
  OWL::SetCurrentCursor(avant);
  OWL::ClearCursorChanges();
}

// Jobs printed one after the other on the machine's printer keep the latest
// ones only; a job left open meanwhile stays whole and goes on taking pages.
TEST(Records, PrintJobsKeepTheLatestEndedOnly) {
  OWL::spooler::RestoreMachine();
  const OWL::PrinterSpec* printer = OWL::spooler::Default();
  ASSERT_NE(printer, nullptr);
  auto imprime = [](OWL::TPrintDC& dc, const std::string& document) {
    ASSERT_GT(dc.StartDoc(document.c_str(), nullptr), 0);
    for (int32_t page = 0; page < 2; ++page) {
      ASSERT_EQ(dc.StartPage(), 1);
      dc.TextOut(10, 10, document + " page " + std::to_string(page + 1));
      ASSERT_EQ(dc.EndPage(), 1);
    }
  };
  OWL::TPrintDC ouvert(printer->driver.c_str(), printer->device.c_str(), printer->output.c_str(), nullptr);
  OWL::TPrintDC dc(printer->driver.c_str(), printer->device.c_str(), printer->output.c_str(), nullptr);
  const auto vide = [] { OWL::spooler::RestoreMachine(); };
  int32_t premier = 0;
  const auto appel = [&](int32_t i) {
    if (i == 0) {  // a job left open while the others print (the reset before forgot the one before)
      imprime(ouvert, "ouvert");
      premier = OWL::spooler::LastJobNumber();
    }
    imprime(dc, "travail " + std::to_string(i));
    ASSERT_EQ(dc.EndDoc(), 1);
  };
  const size_t mille = Retenus(vide, appel, 1000);
  const size_t cinq_mille = Retenus(vide, appel, 5000);
  EXPECT_LE(cinq_mille, mille + kEcart) << mille << " then " << cinq_mille;
  const std::vector<OWL::PrintJob>& jobs = OWL::spooler::Jobs();
  ASSERT_EQ(jobs.size(), OWL::spooler::kEndedKept + 1);
  EXPECT_EQ(jobs.back().document, "travail 4999");
  EXPECT_EQ(jobs.back().number, OWL::spooler::LastJobNumber());
  EXPECT_EQ(jobs[jobs.size() - 2].document, "travail 4998");
  EXPECT_TRUE(jobs.back().ended);
  // The open job is there, first, whole, and takes its next page.
  EXPECT_EQ(jobs.front().number, premier);
  EXPECT_FALSE(jobs.front().ended);
  ASSERT_EQ(ouvert.StartPage(), 1);
  ouvert.TextOut(10, 10, "ouvert page 3");
  ASSERT_EQ(ouvert.EndPage(), 1);
  ASSERT_EQ(ouvert.EndDoc(), 1);
  const OWL::PrintJob& fini = OWL::spooler::Jobs().front();  // started first, ended last
  EXPECT_EQ(OWL::spooler::Jobs().size(), OWL::spooler::kEndedKept);
  EXPECT_EQ(OWL::spooler::Jobs()[1].document, "travail 4937");  // "travail 4936" went
  EXPECT_EQ(fini.number, premier);
  EXPECT_TRUE(fini.ended);
  ASSERT_EQ(fini.pages.size(), 3u);
  EXPECT_EQ(fini.pages[2].texts, std::vector<std::string>{"ouvert page 3"});
  OWL::spooler::RestoreMachine();
}

}  // namespace
}  // namespace vrd::test
