// The printer: choice of the configured or default printer, measurements
// published to the page dimensions, set-up dialog, saving and orientation.
#include <gtest/gtest.h>

#include "dialogs_OWL/Printwqr.h"
#include "print_fixture.h"
#include "suite/log_capture.h"
#include "vrdpagefmt/page_dims.h"

namespace vrdscreens::test {
namespace {

using PrinterDevice = PrintFixture;

// With no printer in the configuration, the constructor settles on the spooler's default and
// publishes its measurements at once, so the test reads PageDims without any further call on the
// printer.
TEST_F(PrinterDevice, DefaultPrinterPublishesPaperAndMinimumMargins) {
  suite::test::LogCapture cap;
  TPrinterWqr printer(nullptr);
  auto& dims = PageDims::GetInstance();
  // Pixels are turned into hundredths of a millimetre through the resolution, and the fraction is
  // lost: 2480 px at 300 dpi gives 2480 * 2540 / 300 = 20997.3, so 20997, and 3508 px gives 29701.
  EXPECT_EQ(dims.get_page_width().value(), 20997);
  EXPECT_EQ(dims.get_page_height().value(), 29701);
  // The left margin is the 50-pixel offset, 50 * 2540 / 300 = 423. The right one is what remains
  // of the sheet, 2480 - 2380 - 50 = 50 pixels, hence the same value; top and bottom work out
  // alike.
  EXPECT_EQ(dims.get_min_margin_left().value(), 423);
  EXPECT_EQ(dims.get_min_margin_right().value(), 423);
  EXPECT_EQ(dims.get_min_margin_top().value(), 423);
  EXPECT_EQ(dims.get_min_margin_bottom().value(), 423);
  EXPECT_EQ(dims.get_page_width().unit(), vrd::UNIT_HMM);
  // The extent is the printable area in pixels, not the sheet: 2480 x 3508 less 50 pixels on each
  // side.
  EXPECT_EQ(printer.get_extent(), (OWL::TSize{2380, 3408}));
  EXPECT_EQ(vrd::Printer::GetInstance().device_name(), "Laser Bureau");
  EXPECT_EQ(vrd::Printer::GetInstance().driver_name(), "winspool");

  for (const char* line : {"TPrinterWqr::_reset : Utilisation de l'imprimante :",
                           "   driver name = \"winspool\"", "   device name = \"Laser Bureau\"",
                           "   output name = \"LPT1:\"", "TPrinterWqr::_reset : dc size (mm)= 202 x 289",
                           "TPrinterWqr::_reset : dc size (px)= 2380 x 3408",
                           "TPrinterWqr::_reset : Resolution (dpi)= 300 x 300",
                           "TPrinterWqr::_reset : physical size (pixels)= 2480 x 3508",
                           "TPrinterWqr::_reset : min margins (pixels)= 50 x 50",
                           "TPrinterWqr::_calc_dims : paper size (mm) = 20997 x 29701",
                           "TPrinterWqr::_calc_dims : marges minimum (mm) : left = 423, right = 423, top = 423, "
                           "bottom = 423"}) {
    EXPECT_TRUE(cap.Contains("tessaly.vrd", "INFO", line)) << line;
  }
}

TEST_F(PrinterDevice, ConfiguredPrinterIsSelectedAndUnknownOneFallsBackToDefault) {
  OWL::PrinterSpec photo = LaserSpec();
  photo.device = "Photo";
  photo.output = "USB001";
  // Half the pixels at half the horizontal resolution keep the paper width: 1240 * 2540 / 150 is
  // again 20997. A conversion using a fixed 300 dpi would give about half of that.
  photo.physical_width = 1240;
  photo.dpi_x = 150;
  OWL::spooler::Install(photo);
  auto& config = vrd::GlobalConfig::GetInstance();
  config.printer_device.set_str("Photo");
  config.printer_driver.set_str("winspool");
  config.printer_output.set_str("USB001");
  {
    TPrinterWqr printer(nullptr);
    EXPECT_STREQ(printer.GetSetup()->GetDeviceName(), "Photo");
    EXPECT_EQ(PageDims::GetInstance().get_page_width().value(), 20997);
  }

  // Only the device name changes; driver and output still name the Photo printer. The fallback
  // therefore goes to the spooler's default, not to another printer sharing those two names.
  config.printer_device.set_str("Disparue");
  // The capture starts after the first printer is gone, so the lines checked below come from the
  // failed lookup alone.
  suite::test::LogCapture cap;
  TPrinterWqr printer(nullptr);
  EXPECT_STREQ(printer.GetSetup()->GetDeviceName(), "Laser Bureau");
  EXPECT_TRUE(cap.Contains("tessaly.vrd", "INFO",
                           "TPrinterWqr::_set_device_name : Impossible d'ouvrir le driver 'Disparue'"));
  EXPECT_TRUE(cap.Contains("tessaly.vrd", "INFO",
                           "TPrinterWqr::_set_device_name : Utilisation de l'imprimante par défaut : 'Laser Bureau'"));
  EXPECT_EQ(config.printer_device.get_str(), "Disparue");  // only save_printer rewrites it
}

// Names that differ from the default printer's only in case count as the same printer, so the
// default is kept without an attempt to open the configured one.
TEST_F(PrinterDevice, NamesEqualButForCaseOpenNoPrinter) {
  OWL::PrinterSpec spec = LaserSpec();
  spec.can_open = false;  // opening would fail and log
  OWL::spooler::Install(spec);
  auto& config = vrd::GlobalConfig::GetInstance();
  config.printer_device.set_str("LASER bureau");
  config.printer_driver.set_str("WINSPOOL");
  config.printer_output.set_str("lpt1:");
  suite::test::LogCapture cap;
  TPrinterWqr printer(nullptr);
  // The name reported keeps the spooler's spelling, not the one from the configuration.
  EXPECT_STREQ(printer.GetSetup()->GetDeviceName(), "Laser Bureau");
  // Without this check the loop below would pass on an empty log and prove nothing.
  EXPECT_TRUE(cap.Lines("tessaly.vrd", "INFO").size() > 0);
  for (const auto& line : cap.Lines("tessaly.vrd", "INFO")) {
    EXPECT_EQ(line.text.find("Impossible d'ouvrir"), std::string::npos);
  }
}

TEST_F(PrinterDevice, NoPrinterInstalledMakesNoDeviceContext) {
  // Removes the printer that SetUp installed, leaving the constructor no default to fall back on.
  OWL::spooler::Reset();
  suite::test::LogCapture cap;
  TPrinterWqr printer(nullptr);
  EXPECT_TRUE(cap.Contains("tessaly.vrd", "INFO", "Aucune imprimante n'est installée."));
  // Construction succeeds without a printer; it is the first use of the device context that fails,
  // through a fatal check that throws.
  EXPECT_THROW(printer.print_dc(), std::logic_error);
  EXPECT_THROW(printer.get_extent(), std::logic_error);
  ASSERT_FALSE(wyq::Assert::Reports().empty());
  EXPECT_EQ(wyq::Assert::Reports().back().expression, "_print_dc.get()");
  EXPECT_FALSE(printer.SetupAndReturnMakeChange(nullptr));  // cancelled; nothing to turn
}

TEST_F(PrinterDevice, SetupDialogChangesPrinterAndAlwaysReturnsToPortrait) {
  OWL::PrinterSpec photo = LaserSpec();
  photo.device = "Photo";
  OWL::spooler::Install(photo);
  TPrinterWqr printer(nullptr);
  printer.set_orientation(LANDSCAPE);
  EXPECT_EQ(printer.print_dc().orientation(), OWL::DMORIENT_LANDSCAPE);
  // Turning to landscape swaps the printable width and height.
  EXPECT_EQ(printer.get_extent(), (OWL::TSize{3408, 2380}));

  // The result tells only whether the printer was changed: it is false on cancel even though the
  // orientation goes back from landscape to portrait.
  EXPECT_FALSE(printer.SetupAndReturnMakeChange(nullptr));  // no answer: cancelled
  EXPECT_EQ(printer.get_orientation(), PORTRAIT);
  EXPECT_EQ(printer.print_dc().orientation(), OWL::DMORIENT_PORTRAIT);

  // The script keeps a reference to this local and stays installed when the test ends; the SetUp
  // of the next test clears it before a dialog can run it.
  uint32_t flags_seen = 0;
  OWL::SetPrintDialogScript([&](OWL::TPrintDialog::TData& data) {
    flags_seen = data.Flags;
    data.SetDevNames("winspool", "Photo", "LPT1:");
    return true;
  });
  EXPECT_TRUE(printer.SetupAndReturnMakeChange(nullptr));
  // Of these three flags only PD_PRINTSETUP may be set: the set-up dialog is wanted, with neither
  // a device context handed back nor a silent query of the default printer.
  EXPECT_EQ(flags_seen & (OWL::PD_PRINTSETUP | OWL::PD_RETURNDC | OWL::PD_RETURNDEFAULT), OWL::PD_PRINTSETUP);
  EXPECT_EQ(vrd::Printer::GetInstance().device_name(), "Photo");

  // The choice is already in use by now, but the configuration is checked only after this call,
  // which writes all three names.
  printer.save_printer();
  auto& config = vrd::GlobalConfig::GetInstance();
  EXPECT_EQ(config.printer_device.get_str(), "Photo");
  EXPECT_EQ(config.printer_driver.get_str(), "winspool");
  EXPECT_EQ(config.printer_output.get_str(), "LPT1:");
}

}  // namespace
}  // namespace vrdscreens::test

namespace vrdscreens::test {
namespace {

// A picture drawn on the printer: fitted in its box with its proportions,
// recorded on the page with its place; a handle that is no live bitmap
// draws nothing.
TEST_F(PrinterDevice, PicturesAreFittedInTheirBoxAndRecordedOnThePage) {
  OWL::TPrintDC dc("winspool", "Laser Bureau", "LPT1:", nullptr);
  ASSERT_GT(dc.StartDoc("images", nullptr), 0);
  ASSERT_EQ(dc.StartPage(), 1);
  OWL::TBitmap chart(40, 30);
  // Keeps the handle value of a bitmap destroyed at the end of the inner block, while chart stays
  // alive for as long as it is drawn.
  intptr_t gone = 0;
  {
    OWL::TBitmap ephemere(4, 4);
    gone = ephemere.Handle();
  }
  // The scale is the smaller of the two box-to-picture ratios, and the result sits at the box's
  // top left corner. For the 40 x 30 chart, a 400 x 980 box gives min(10, 32.7) = 10, so 400 x
  // 300; a 400 x 150 box gives min(10, 5) = 5, so 200 x 150.
  const struct {
    OWL::TRect box;
    intptr_t picture;
    OWL::TRect drawn;
  } cases[] = {
      {{10, 20, 410, 1000}, chart.Handle(), {10, 20, 410, 320}},  // as wide as the box
      {{0, 0, 400, 150}, chart.Handle(), {0, 0, 200, 150}},       // as high as the box
      {{5, 5, 5, 100}, chart.Handle(), {5, 5, 5, 5}},             // an empty box
      {{0, 0, 400, 400}, gone, {0, 0, 0, 0}},                     // a destroyed bitmap
      {{0, 0, 400, 400}, 0x77, {0, 0, 0, 0}},                     // not a bitmap
  };
  for (const auto& c : cases) EXPECT_EQ(dc.DrawPicture(c.box, c.picture), c.drawn) << c.box.right;
  dc.TextOut(100, 200, "Bilan");
  dc.EndPage();
  dc.EndDoc();

  const OWL::PrintedPage& page = OWL::spooler::Jobs().back().pages.at(0);
  // Five pictures were asked for, but the empty box and the two dead handles leave no record: two
  // pictures and the text remain, in drawing order.
  ASSERT_EQ(page.draws.size(), 3u);
  EXPECT_EQ(page.draws[0].place, (OWL::TRect{10, 20, 410, 320}));
  // This is the bitmap's own size, kept beside the scaled place.
  EXPECT_EQ(page.draws[0].picture, (OWL::TSize{40, 30}));
  EXPECT_EQ(page.draws[1].place, (OWL::TRect{0, 0, 200, 150}));
  // A text: 10-point characters at 300 dots per inch.
  EXPECT_EQ(page.draws[2].text, "Bilan");
  // Ten points are 10 * 300 / 72 = 41.7, so 42 pixels high; each of the five characters is half
  // that wide, 21 pixels.
  EXPECT_EQ(page.draws[2].place, (OWL::TRect{100, 200, 100 + 5 * 21, 200 + 42}));
  EXPECT_EQ(page.texts, std::vector<std::string>{"Bilan"});
  EXPECT_EQ(page.printable, (OWL::TSize{2380, 3408}));
  EXPECT_EQ(page.offset.x, 50);
  EXPECT_EQ(page.dpi_y, 300);
}

// A device context prints one job at a time, as the spooler has it: while
// its job is open another StartDoc is refused and opens nothing; once the
// job is ended the next one starts. Another device context of the same
// printer has jobs of its own.
TEST_F(PrinterDevice, ADeviceContextStartsNoJobWhileItsJobIsOpen) {
  OWL::TPrintDC dc("winspool", "Laser Bureau", "LPT1:", nullptr);
  OWL::TPrintDC other("winspool", "Laser Bureau", "LPT1:", nullptr);
  ASSERT_GT(dc.StartDoc("premier", nullptr), 0);
  // A refusal shows as a result of zero or less, not as an exception.
  EXPECT_LE(dc.StartDoc("second", nullptr), 0);
  ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
  EXPECT_GT(other.StartDoc("ailleurs", nullptr), 0);
  EXPECT_GT(other.EndDoc(), 0);
  ASSERT_EQ(dc.StartPage(), 1);  // the open job goes on
  dc.EndPage();
  EXPECT_GT(dc.EndDoc(), 0);
  EXPECT_GT(dc.StartDoc("troisième", nullptr), 0);
  EXPECT_GT(dc.EndDoc(), 0);
  // Jobs are listed in the order they started, not ended: "ailleurs" ended before "premier" yet
  // comes second. The refused "second" has no entry.
  const auto& jobs = OWL::spooler::Jobs();
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(jobs[0].document, "premier");
  EXPECT_EQ(jobs[0].pages.size(), 1u);
  EXPECT_EQ(jobs[1].document, "ailleurs");
  EXPECT_EQ(jobs[2].document, "troisième");
  for (const OWL::PrintJob& job : jobs) EXPECT_TRUE(job.ended) << job.document;
}

}  // namespace
}  // namespace vrdscreens::test
