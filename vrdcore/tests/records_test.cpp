// What the libraries a host loads keep of the calls they are given: the
// assertion reports (a report name asked outside the list), the report
// engine's record of its calls and the PDF writer's record of its calls.
// Each keeps its latest entries for the tests that read them, and nothing
// more: the memory held is the same after 1 000 calls and after 40 000.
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

#include "vrd/liste_rapport_ref.h"
#include "vrdengine/element_prn.h"
#include "vrdengine/lib_pdf.h"
#include "wyq/assert.h"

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

}  // namespace
}  // namespace vrd::test
