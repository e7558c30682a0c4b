// The facade's edition session around a call into the report screens, and the
// edition values published before an output run.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "dialogs_OWL/session_utilisee.h"
#include "owl/window.h"
#include "settings_file.h"
#include "suite/log_capture.h"
#include "vrd_logger.h"
#include "vrd/vrd.h"
#include "vrd/vrd_impl.h"
#include "vrdengine/data_edition.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_autonome.h"
#include "dialogs_OWL/edition_param.h"
#include "wyq/date.h"

namespace vrd::test {
namespace {

class VrdImplTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsAfresh();
    DataEditionImpl::FreeInstance();
  }
  void TearDown() override {
    DataEditionImpl::FreeInstance();
    SettingsAfresh();
  }
  // How many times the configuration was brought up to date.
  static size_t Updates(const suite::test::LogCapture& cap) {
    size_t updates = 0;
    for (const auto& line : cap.Lines(kLogger, "DEBUG"))
      if (line.text == "Enter GlobalConfig::update : name = vrd_config") ++updates;
    return updates;
  }

  // The session and configuration scopes opened, in order ("Enter X : ...").
  static std::vector<std::string> Scopes(const suite::test::LogCapture& cap) {
    std::vector<std::string> scopes;
    for (const auto& line : cap.Lines(kLogger, "DEBUG")) {
      for (const char* name : {"Enter Edition", "Enter GlobalConfig::update"}) {
        if (line.text.rfind(name, 0) == 0) scopes.push_back(line.text.substr(6));
      }
    }
    return scopes;
  }
};

TEST_F(VrdImplTest, SessionBracketsACallAndUpdatesTheConfigurationBeforeFreeing) {
  GlobalConfig& config = GlobalConfig::GetInstance();
  config.export_rtf.set(false);
  suite::test::LogCapture cap;
  VrdImpl impl;
  void* handle = impl.open_session(nullptr);
  ASSERT_NE(handle, nullptr);
  const ZelEditionParam* param = vrdscreens::Session(handle);
  ASSERT_NE(param, nullptr);
  EXPECT_FALSE(param->CenterScreen());
  EXPECT_FALSE(param->enableExportRtf);
  EXPECT_TRUE(param->enableExportPdf);
  EXPECT_EQ(Updates(cap), 0u);

  impl.close_session();
  EXPECT_EQ(Updates(cap), 1u);
  const auto scopes = Scopes(cap);
  ASSERT_EQ(scopes.size(), 3u);
  EXPECT_EQ(scopes[0], "EditionInitialiserAutonome : parent = Null, center_screen = false");
  EXPECT_EQ(scopes[1], "GlobalConfig::update : name = vrd_config");
  std::ostringstream freed;  // the session freed is the one opened
  freed << "EditionLibererAutonome : EditionParam = " << handle;
  EXPECT_EQ(scopes[2], freed.str());

  impl.close_session();  // a second close finds no session
  EXPECT_EQ(Updates(cap), 1u);
  EXPECT_EQ(Scopes(cap).size(), 3u);
}

TEST_F(VrdImplTest, ClosingWithoutSessionAndDestroyingWithOneOpen) {
  suite::test::LogCapture cap;
  {
    VrdImpl idle;
    idle.close_session();
  }
  EXPECT_TRUE(Scopes(cap).empty());
  {
    VrdImpl left_open;
    left_open.open_session(nullptr);
  }  // LeakSanitizer checks the session block is freed
  EXPECT_EQ(Updates(cap), 1u);
}

// Calls nested in a running call (host code inside a preview) each close
// only the session they opened: a call that opens none closes nothing, one
// that opens and closes its own leaves the enclosing call's, and a session
// left open by a nested call that failed is closed by the next call at its
// depth, or by the enclosing call as it closes its own.
TEST_F(VrdImplTest, NestedCallsCloseOnlyTheSessionsTheyOpened) {
  suite::test::LogCapture cap;
  // The sessions freed since the last look, in order.
  size_t looked = 0;
  const auto freed = [&cap, &looked] {
    std::vector<std::string> sessions;
    const std::string scope = "Enter EditionLibererAutonome : EditionParam = ";
    for (const auto& line : cap.Lines(kLogger, "DEBUG"))
      if (line.text.rfind(scope, 0) == 0) sessions.push_back(line.text.substr(scope.size()));
    sessions.erase(sessions.begin(), sessions.begin() + static_cast<std::ptrdiff_t>(looked));
    looked += sessions.size();
    return sessions;
  };
  const auto text = [](void* session) {
    std::ostringstream out;
    out << session;
    return out.str();
  };
  VrdImpl impl;
  const VrdImpl::Call outer(impl);
  void* preview = impl.open_session(nullptr);
  freed();
  {
    const VrdImpl::Call refused(impl);  // refused before it opened anything
    impl.close_session();
  }
  EXPECT_EQ(freed(), std::vector<std::string>{});
  EXPECT_EQ(Updates(cap), 0u);

  {
    const VrdImpl::Call call(impl);
    void* nested = impl.open_session(nullptr);
    impl.close_session();
    EXPECT_EQ(freed(), std::vector<std::string>{text(nested)});
  }

  void* failed = nullptr;
  {
    const VrdImpl::Call call(impl);
    failed = impl.open_session(nullptr);  // the call fails before it closes
  }
  EXPECT_EQ(freed(), std::vector<std::string>{});
  void* next = nullptr;
  {
    const VrdImpl::Call call(impl);
    next = impl.open_session(nullptr);
    EXPECT_EQ(freed(), std::vector<std::string>{text(failed)});
  }  // fails too
  impl.close_session();
  EXPECT_EQ(freed(), (std::vector<std::string>{text(next), text(preview)}));
  EXPECT_EQ(Updates(cap), 4u);
}

// The facade destroyed by host code inside one of its calls: the object and
// its sessions live until the outermost call ends, also when it ends by an
// exception; without a call the owner tears it down itself.
TEST_F(VrdImplTest, AnObjectLeftByItsFacadeGoesAsTheOutermostCallEnds) {
  {
    VrdImpl idle;
    EXPECT_FALSE(idle.abandon([] { ADD_FAILURE() << "no call runs"; }));
  }
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "exception" : "normal end");
    suite::test::LogCapture cap;
    int teardowns = 0;
    auto* impl = new VrdImpl;
    try {
      const VrdImpl::Call outer(*impl);
      impl->open_session(nullptr);
      {
        const VrdImpl::Call nested(*impl);
        impl->open_session(nullptr);
        EXPECT_TRUE(impl->abandon([&teardowns, impl] {
          ++teardowns;
          delete impl;
        }));
        impl->close_session();
      }
      EXPECT_EQ(teardowns, 0);
      EXPECT_EQ(Updates(cap), 1u);  // the nested call's session only
      if (throws) throw std::runtime_error("hôte");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(teardowns, 1);
    EXPECT_EQ(Updates(cap), 2u);  // the outer call's, closed with the object
  }
}

TEST_F(VrdImplTest, EditionDataHoldsTodayAndTheCustomFooter) {
  const wyq::Date before = wyq::Date::Current();
  VrdImpl impl;
  impl.init_edition_data();  // an empty footer is published all the same
  const wyq::Date after = wyq::Date::Current();
  const auto& values = DataEditionImpl::getInstance()->Values();
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0].name, "VRD_DATE_JOUR");
  EXPECT_EQ(values[1].name, "VRD_DATE_JOUR_PRETTY");
  EXPECT_EQ(values[2].name, "VRD_PIED_PAGE_PERSO");
  for (const auto& v : values) EXPECT_EQ(v.format, "") << v.name;
  EXPECT_EQ(values[2].value, "");
  // Both dates are one reading of the day (midnight may pass between the
  // test's two readings).
  const bool same_day_before =
      values[0].value == before.str(wyq::Date::kFormatCourt) && values[1].value == before.str(wyq::Date::kFormatLong);
  const bool same_day_after =
      values[0].value == after.str(wyq::Date::kFormatCourt) && values[1].value == after.str(wyq::Date::kFormatLong);
  EXPECT_TRUE(same_day_before || same_day_after) << values[0].value << " / " << values[1].value;

  ASSERT_TRUE(Vrd::set_data(Vrd::data_pied_page_perso, "Document confidentiel - Cabinet Dupré"));
  impl.init_edition_data();
  EXPECT_EQ(DataEditionImpl::getInstance()->GetValue("VRD_PIED_PAGE_PERSO"), "Document confidentiel - Cabinet Dupré");
  EXPECT_EQ(DataEditionImpl::getInstance()->Values().size(), 3u);
}

}  // namespace
}  // namespace vrd::test
