// The stand-alone session: permissions read once, the parent window object,
// and the printer (and mail folders) made for the sessions and dropped when
// the last of them ends.
#include <gtest/gtest.h>

#include "print_fixture.h"
#include "suite/log_capture.h"
#include "dialogs_OWL/mail_handoff.h"
#include "dialogs_OWL/session_utilisee.h"
#include "vrdscreens/edition_autonome.h"
#include "dialogs_OWL/edition_param.h"

namespace vrdscreens::test {
namespace {

using EditionSession = PrintFixture;

TEST_F(EditionSession, HostWindowObjectIsUsedAndNothingIsOwned) {
  OWL::TApplication app;
  OWL::TWindow host(static_cast<OWL::TWindow*>(nullptr), nullptr, &app);
  host.Create();
  auto& config = vrd::GlobalConfig::GetInstance();
  config.export_pdf.set(false);
  config.print_enabled = false;

  void* handle = EditionInitialiserAutonome(host.GetHandle(), true);
  ZelEditionParam* param = Session(handle);
  ASSERT_NE(param, nullptr);
  EXPECT_TRUE(param->enableExportRtf);
  EXPECT_FALSE(param->enableExportPdf);
  EXPECT_FALSE(param->enablePrint);
  EXPECT_TRUE(param->CenterScreen());
  EXPECT_EQ(param->ParentWindow, nullptr);
  EXPECT_EQ(param->Frame, nullptr);

  config.export_pdf.set(true);  // a later change does not reach the open session
  EXPECT_FALSE(param->enableExportPdf);
  EditionLibererAutonome(handle);
}

// A host window without window object: the session owns one made over the
// active window (not over the host's window), registered for it while the
// session is open, with the process's application or else the library's
// default one; closing the session deletes it.
TEST_F(EditionSession, WithoutWindowObjectOwnsOneOverTheActiveWindow) {
  const HWND parent = reinterpret_cast<HWND>(0x5151);
  const HWND active = reinterpret_cast<HWND>(0x4242);
  OWL::SetActiveWindow(active);
  OWL::TApplication app;
  const struct {
    OWL::TApplication* registered;
    OWL::TApplication* expected;
  } cases[] = {{&app, &app}, {nullptr, OWL::DefaultApplication()}};
  for (const auto& c : cases) {
    OWL::SetApplicationObject(c.registered);
    void* handle = EditionInitialiserAutonome(parent, false);
    ZelEditionParam* param = Session(handle);
    ASSERT_NE(param, nullptr);
    ASSERT_NE(param->ParentWindow, nullptr);
    EXPECT_EQ(param->ParentWindow->GetHandle(), active);
    EXPECT_EQ(OWL::GetWindowPtr(active), param->ParentWindow);
    EXPECT_EQ(OWL::GetWindowPtr(parent), nullptr);
    EXPECT_EQ(param->ParentWindow->GetApplication(), c.expected);
    EXPECT_FALSE(param->CenterScreen());
    EditionLibererAutonome(handle);  // LeakSanitizer checks the window is deleted
    EXPECT_EQ(OWL::GetWindowPtr(active), nullptr);
  }
  OWL::SetApplicationObject(nullptr);
  OWL::SetActiveWindow(nullptr);
}

// A printer the user confirms is saved at once: the next session starts on
// it. What the printer held in memory only (its orientation) goes with it.
TEST_F(EditionSession, AConfirmedPrinterIsSavedWhatItHeldInMemoryGoes) {
  OWL::PrinterSpec photo = LaserSpec();
  photo.device = "Photo";
  OWL::spooler::Install(photo);
  OWL::SetPrintDialogScript([](OWL::TPrintDialog::TData& data) {
    data.SetDevNames("winspool", "Photo", "LPT1:");
    return true;
  });

  void* session = EditionInitialiserAutonome(nullptr, false);
  EXPECT_EQ(VrdPrinter::GetInstance(nullptr).get_device_name(), "Laser Bureau");
  ASSERT_TRUE(VrdPrinter::GetInstance(nullptr).SetupAndReturnMakeChange(nullptr));
  EXPECT_EQ(VrdPrinter::GetInstance(nullptr).get_device_name(), "Photo");
  VrdPrinter::GetInstance(nullptr).set_orientation(LANDSCAPE);
  EditionLibererAutonome(session);

  session = EditionInitialiserAutonome(nullptr, false);
  EXPECT_EQ(VrdPrinter::GetInstance(nullptr).get_device_name(), "Photo");
  EXPECT_EQ(VrdPrinter::GetInstance(nullptr).get_orientation(), PORTRAIT);
  EXPECT_EQ(vrd::GlobalConfig::GetInstance().printer_device.get_str(), "Photo");
  EditionLibererAutonome(session);

  {
    suite::test::LogCapture cap;
    EditionLibererAutonome(nullptr);  // a null handle only drops the printer
    EXPECT_TRUE(cap.Contains("tessaly.vrd", "DEBUG", "Enter EditionLibererAutonome : EditionParam = Null"));
  }
  // Dropping the printer deletes it; the instance stays, with no printer to
  // forward to until the next GetInstance makes one.
  VrdPrinter& instance = VrdPrinter::GetInstance(nullptr);
  suite::test::LogCapture cap;
  const std::string deleted = "Enter TPrinterWqr::~TPrinterWqr";
  instance.destroy();
  EXPECT_TRUE(cap.Contains("tessaly.vrd", "DEBUG", deleted));
  cap.Clear();
  instance.destroy();  // nothing to drop
  EXPECT_FALSE(cap.Contains("tessaly.vrd", "DEBUG", deleted));
  wyq::Assert::ClearReports();
  EXPECT_THROW(instance.print_dc(), std::logic_error);
  ASSERT_EQ(wyq::Assert::Reports().size(), 1u);
  EXPECT_EQ(wyq::Assert::Reports()[0].expression, "_printer");
  EXPECT_EQ(&VrdPrinter::GetInstance(nullptr), &instance);
  EXPECT_NO_THROW(instance.print_dc());
}

// Two sessions open at once (host code running inside a session opens one
// of its own), closed in either order: both work with the printer the first
// one made, so the printer chosen in one is the other's too; a null handle
// drops nothing while a session is open. The printer and the documents
// waiting in mail folders go when the last session closes, and the next
// session starts again from the configured printer, the one chosen.
TEST_F(EditionSession, TheLastOfTheOpenSessionsDropsThePrinterAndTheMailFolders) {
  OWL::PrinterSpec photo = LaserSpec();
  photo.device = "Photo";
  OWL::spooler::Install(photo);
  OWL::SetPrintDialogScript([](OWL::TPrintDialog::TData& data) {
    data.SetDevNames("winspool", "Photo", "LPT1:");
    return true;
  });
  const std::string deleted = "Enter TPrinterWqr::~TPrinterWqr";
  for (const bool first_closes_first : {false, true}) {
    SCOPED_TRACE(first_closes_first ? "first closed first" : "last opened closed first");
    void* first = EditionInitialiserAutonome(nullptr, false);
    ASSERT_TRUE(VrdPrinter::GetInstance(nullptr).SetupAndReturnMakeChange(nullptr));
    const std::string mailed = vrd::mail::NewMailFile("bilan.pdf");
    ASSERT_TRUE(vrd::mail::InMailFolder(mailed));
    void* second = EditionInitialiserAutonome(nullptr, false);
    EXPECT_EQ(VrdPrinter::GetInstance(nullptr).get_device_name(), "Photo");

    suite::test::LogCapture cap;
    EditionLibererAutonome(first_closes_first ? first : second);
    EditionLibererAutonome(nullptr);
    EXPECT_FALSE(cap.Contains("tessaly.vrd", "DEBUG", deleted));
    EXPECT_EQ(VrdPrinter::GetInstance(nullptr).get_device_name(), "Photo");
    EXPECT_TRUE(vrd::mail::InMailFolder(mailed));

    EditionLibererAutonome(first_closes_first ? second : first);
    EXPECT_TRUE(cap.Contains("tessaly.vrd", "DEBUG", deleted));
    EXPECT_FALSE(vrd::mail::InMailFolder(mailed));
    void* next = EditionInitialiserAutonome(nullptr, false);
    EXPECT_EQ(VrdPrinter::GetInstance(nullptr).get_device_name(), "Photo");
    EditionLibererAutonome(next);
  }
}

// A handle whose session was closed already, or one no session gave, is
// refused with an ERROR line: nothing is freed (again) and the session still
// open keeps its printer; that session then closes as the last one.
TEST_F(EditionSession, AHandleOfNoOpenSessionIsRefused) {
  const std::string deleted = "Enter TPrinterWqr::~TPrinterWqr";
  void* open = EditionInitialiserAutonome(nullptr, false);
  void* closed = EditionInitialiserAutonome(nullptr, false);
  EditionLibererAutonome(closed);
  ZelEditionParam stranger(true, true, true, false);
  for (void* handle : {closed, static_cast<void*>(&stranger)}) {
    suite::test::LogCapture cap;
    EditionLibererAutonome(handle);
    EXPECT_TRUE(cap.Contains("tessaly.vrd", "ERROR", "EditionLibererAutonome : session inconnue ou déjà fermée"));
    EXPECT_FALSE(cap.Contains("tessaly.vrd", "DEBUG", deleted));
  }
  suite::test::LogCapture cap;
  EditionLibererAutonome(open);
  EXPECT_TRUE(cap.Contains("tessaly.vrd", "DEBUG", deleted));
  EXPECT_FALSE(cap.Contains("tessaly.vrd", "ERROR", "session inconnue"));
}

}  // namespace
}  // namespace vrdscreens::test
