// Every dialog of this library built on the control kit's dialog base sets
// the base's one-byte option as it is made.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "dialogs_OWL/ApercuVRDForm.h"
#include "dialogs_OWL/Jauge.h"
#include "dialogs_OWL/ParamEditionDlg.h"
#include "dialogs_OWL/module.h"

namespace {

TEST(KitDialogs, EachDialogSetsTheKitOption) {
  OWL::TWindow parent(nullptr);
  const struct {
    const char* name;
    std::function<std::unique_ptr<TDialogWqr>()> make;
  } cases[] = {
      {"print and export dialog 1414",
       [&] {
         return std::make_unique<TApercuVRDForm>(&parent, nullptr, 1414, nullptr, nullptr, nullptr, nullptr, false,
                                                 &vrdscreens::Module());
       }},
      {"printed-file preferences 2050",
       [&] { return std::make_unique<TParamEditionDlg>(&parent, 2050, nullptr, &vrdscreens::Module()); }},
      {"progress dialog 1500", [&] { return std::make_unique<TDialogGaugeTI>(&parent, false); }},
  };
  EXPECT_FALSE(TDialogWqr(&parent, 1).GetOption());
  for (const auto& c : cases) EXPECT_TRUE(c.make()->GetOption()) << c.name;
}

}  // namespace
