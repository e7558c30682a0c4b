// The neutral chart interface answers nothing whatever it is asked; the
// facade's own answers the printable area of a page and the colour setting.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <climits>

#include "vrd/IInterfaceVrd.h"
#include "vrd/teechart_interface.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdpagefmt/page_dims.h"
#include "wyq/loader.h"
#include "wyqchart/figure.h"

namespace {

TEST(DefaultVrdTest, AnswersZeroZeroAndNoColourWhateverTheArguments) {
  // This program includes the header too: its default is there from the start.
  ASSERT_TRUE(DefaultInterfaceVrd);
  EXPECT_EQ(DefaultInterfaceVrd.use_count(), 1);
  DefaultVrd local;
  for (IInterfaceVrd* chart : {DefaultInterfaceVrd.get(), static_cast<IInterfaceVrd*>(&local)}) {
    for (const int32_t value : {0, 100, -5, INT32_MAX}) {
      for (const ENUNIT unit : {vrd::UNIT_HMM, vrd::UNIT_MM, vrd::UNIT_POINT}) {
        EXPECT_EQ(chart->getDrawAreaWidthPixel(value, unit, 3), 0);
        EXPECT_EQ(chart->getDrawAreaHeightPixel(value, unit, 0), 0);
      }
    }
    EXPECT_FALSE(chart->getColor());
  }
}

TEST(DefaultVrdTest, EachLibraryKeepsItsOwnDefault) {
  // A default seen from outside its library would be one object for the whole
  // process: neither the libraries linked here nor the chart-page plug-in,
  // loaded by name, show theirs.
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "DefaultInterfaceVrd"), nullptr);
  wyq::loader::Handle plugin = wyq::loader::Load("vrdgraphs.dll");
  ASSERT_NE(plugin, nullptr);
  EXPECT_NE(wyq::loader::Symbol(plugin, "EventDocInit"), nullptr);
  EXPECT_EQ(wyq::loader::Symbol(plugin, "DefaultInterfaceVrd"), nullptr);
  wyq::loader::Release(plugin);
}

}  // namespace

namespace vrd::test {
namespace {

class TeechartInterfaceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    PageDims::GetInstance() = PageDims();
    GlobalConfig::GetInstance().reset();
  }
};

TEST_F(TeechartInterfaceTest, ChartLibraryGetsAnInterfaceMeasuringPrintableArea) {
  PageDims& dims = PageDims::GetInstance();
  dims.set_page_width(Dimension(21000, UNIT_HMM));  // A4, 96 pixels an inch
  dims.set_page_height(Dimension(29700, UNIT_HMM));
  dims.set_margin_left(Dimension("1,5", UNIT_CM));
  dims.set_margin_right(Dimension("1.5", UNIT_CM));
  dims.set_margin_top(Dimension("2", UNIT_CM));
  dims.set_margin_bottom(Dimension("2", UNIT_CM));
  WYQCHART::TFigure::setInterfaceVrd(nullptr);
  Vrd vrd;
  IInterfaceVrd* chart = WYQCHART::TFigure::getInterfaceVrd().get();
  ASSERT_NE(dynamic_cast<TeechartInterface*>(chart), nullptr);

  const struct {
    int32_t value;
    ENUNIT unit;
    int32_t properties;
    int32_t width, height;
  } cases[] = {
      {100, UNIT_PERCENT, 0, 680, 971},  // 18 x 25.7 cm
      {50, UNIT_PERCENT, 1, 486, 340},   // landscape: 25.7 x 18 cm
      {254, UNIT_MM, 0, 960, 960},       // ten inches whatever the page
      {0, UNIT_CM, 0, 0, 0},
      // Lengths beyond 32 bits of pixels keep their sign at the largest size.
      {INT32_MAX, UNIT_MM, 0, INT32_MAX, INT32_MAX},
      {INT32_MAX, UNIT_PERCENT, 1, INT32_MAX, INT32_MAX},
      {INT32_MIN, UNIT_CM, 0, INT32_MIN, INT32_MIN},
      {INT32_MAX, UNIT_HMM, 0, 81164736, 81164736},  // still within 32 bits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " unit " + std::to_string(c.unit));
    EXPECT_EQ(chart->getDrawAreaWidthPixel(c.value, c.unit, c.properties), c.width);
    EXPECT_EQ(chart->getDrawAreaHeightPixel(c.value, c.unit, c.properties), c.height);
    EXPECT_EQ(Vrd::getDrawAreaWidthPixel(c.value, c.unit, c.properties), c.width);
  }

  GlobalConfig::GetInstance().couleur.set(false);
  EXPECT_FALSE(chart->getColor());
  GlobalConfig::GetInstance().couleur.set(true);
  EXPECT_TRUE(chart->getColor());

  Vrd::set_InterfaceTeechart();  // a new interface replaces the one kept
  EXPECT_NE(WYQCHART::TFigure::getInterfaceVrd().get(), chart);
}

}  // namespace
}  // namespace vrd::test
