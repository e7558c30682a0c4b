// The neutral chart interface answers nothing whatever it is asked.
#include <gtest/gtest.h>

#include <climits>

#include "vrd/IInterfaceVrd.h"

namespace {

TEST(DefaultVrdTest, AnswersZeroZeroAndNoColourWhateverTheArguments) {
  const boost::shared_ptr<IInterfaceVrd>& shared = DefaultInterfaceVrd();
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared.get(), DefaultInterfaceVrd().get());
  DefaultVrd local;
  for (IInterfaceVrd* chart : {shared.get(), static_cast<IInterfaceVrd*>(&local)}) {
    for (const int32_t value : {0, 100, -5, INT32_MAX}) {
      for (const ENUNIT unit : {vrd::UNIT_HMM, vrd::UNIT_MM, vrd::UNIT_POINT}) {
        EXPECT_EQ(chart->getDrawAreaWidthPixel(value, unit, 3), 0);
        EXPECT_EQ(chart->getDrawAreaHeightPixel(value, unit, 0), 0);
      }
    }
    EXPECT_FALSE(chart->getColor());
  }
}

}  // namespace
