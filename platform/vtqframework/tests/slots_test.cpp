// The tables of the framework's classes, slot by slot, in the order of the
// host's framework (a virtual destructor takes slots 0 and 1): the
// operations without a name of their own sit right after the one they are
// named after.
#include <gtest/gtest.h>

#include "suite/vtable_slots.h"
#include "vtqframework/presenters.h"

namespace {

using suite::test::Slot;

using Lists = void (TPrEcranVCL::*)(structListeLettres*, structListeLettres*);
using ListsIndex = void (TPrEcranVCL::*)(structListeLettres*, structListeLettres*, TIndex);
using List = void (TPrEcranVCL::*)(structListeLettres*);
using ListIndex = void (TPrEcranVCL::*)(structListeLettres*, TIndex);

// Pins the position of each listed virtual method. Slots 2 to 17 are the common part in
// TPrComposite; the page, the dialog and the button bar each go on from 18 with methods of their
// own, which is why 18 appears three times. The sequencer has a separate table and starts again at
// 2. Inserting, removing or moving a virtual method shifts the ones declared after it, so a change
// in the headers has to keep these numbers.
TEST(FrameworkSlotsTest, PresentersAndSequencer) {
  // A pointer to an overloaded method is ambiguous without a type, so OVERLOAD takes one of the
  // aliases above: Lists picks the DonneesVersLettrage with two lists, at 19, and ListsIndex the
  // one that also takes a TIndex, at 20. The Apres entries count like the others: Defaut sits at
  // 27 in the bar, and its eleven followers fill 28 to 38.
  const Slot slots[] = {
      SLOT(TPrComposite::Add, 2),
      SLOT(TPrComposite::Remove, 3),
      SLOT(TPrComposite::SaveData, 4),
      SLOT(TPrComposite::LoadData, 5),
      SLOT(TPrComposite::Accept, 6),
      SLOT(TPrComposite::Show, 7),
      SLOT(TPrComposite::Hide, 8),
      SLOT(TPrComposite::SauveDataInit, 9),
      SLOT(TPrComposite::RestaureDataInit, 10),
      SLOT(TPrComposite::CheckIsModified, 11),
      SLOT(TPrComposite::SetControlHelpContext, 12),
      SLOT(TPrComposite::Update, 13),
      SLOT(TPrComposite::MiseAJourCompteRendu, 14),
      SLOT(TPrComposite::EcranValide, 15),
      SLOT(TPrComposite::DonneesValide, 16),
      SLOT(TPrComposite::FocusControl, 17),
      // The page.
      SLOT(TPrEcranVCL::ApresFocusControl, 18),
      OVERLOAD(Lists, TPrEcranVCL::DonneesVersLettrage, 19),
      OVERLOAD(ListsIndex, TPrEcranVCL::DonneesVersLettrage, 20),
      OVERLOAD(Lists, TPrEcranVCL::LettrageVersDonnees, 21),
      OVERLOAD(ListsIndex, TPrEcranVCL::LettrageVersDonnees, 22),
      SLOT(TPrEcranVCL::Calcul, 23),
      OVERLOAD(List, TPrEcranVCL::Select, 24),
      OVERLOAD(ListIndex, TPrEcranVCL::Select, 25),
      SLOT(TPrEcranVCL::getAnneeFiscale, 26),
      SLOT(TPrEcranVCL::ChangeView, 27),
      SLOT(TPrEcranVCL::CreateView, 28),
      SLOT(TPrEcranVCL::OnChange, 29),
      SLOT(TPrEcranVCL::MajUnLibelle, 30),
      SLOT(TPrEcranVCL::ApresMajUnLibelle1, 31),
      SLOT(TPrEcranVCL::ApresMajUnLibelle2, 32),
      // The dialog.
      SLOT(TPrBaseForm::Execute, 18),
      SLOT(TPrBaseForm::ChangeScreen, 19),
      SLOT(TPrBaseForm::Cancel, 20),
      SLOT(TPrBaseForm::Ok, 21),
      SLOT(TPrBaseForm::Defaut, 22),
      SLOT(TPrBaseForm::OnClose, 23),
      SLOT(TPrBaseForm::OnCloseQuery, 24),
      SLOT(TPrBaseForm::LanceDeclaration, 25),
      SLOT(TPrBaseForm::ApresLanceDeclaration, 26),
      // The button bar.
      SLOT(TPrManagementButtons::ApresFocusControl1, 18),
      SLOT(TPrManagementButtons::ApresFocusControl2, 19),
      SLOT(TPrManagementButtons::ApresFocusControl3, 20),
      SLOT(TPrManagementButtons::NextScreen, 21),
      SLOT(TPrManagementButtons::PreviousScreen, 22),
      SLOT(TPrManagementButtons::FirstScreen, 23),
      SLOT(TPrManagementButtons::LastScreen, 24),
      SLOT(TPrManagementButtons::Cancel, 25),
      SLOT(TPrManagementButtons::Ok, 26),
      SLOT(TPrManagementButtons::Defaut, 27),
      SLOT(TPrManagementButtons::ApresDefaut1, 28),
      SLOT(TPrManagementButtons::ApresDefaut2, 29),
      SLOT(TPrManagementButtons::ApresDefaut3, 30),
      SLOT(TPrManagementButtons::ApresDefaut4, 31),
      SLOT(TPrManagementButtons::ApresDefaut5, 32),
      SLOT(TPrManagementButtons::ApresDefaut6, 33),
      SLOT(TPrManagementButtons::ApresDefaut7, 34),
      SLOT(TPrManagementButtons::ApresDefaut8, 35),
      SLOT(TPrManagementButtons::ApresDefaut9, 36),
      SLOT(TPrManagementButtons::ApresDefaut10, 37),
      SLOT(TPrManagementButtons::ApresDefaut11, 38),
      // The sequencer.
      SLOT(TCinematicManagerAbstract::CreateScreenList, 2),
      SLOT(TCinematicManagerAbstract::Rafraichit, 3),
      SLOT(TCinematicManagerAbstract::NextScreen, 4),
      SLOT(TCinematicManagerAbstract::PreviousScreen, 5),
      SLOT(TCinematicManagerAbstract::FirstScreen, 6),
      SLOT(TCinematicManagerAbstract::LastScreen, 7),
      SLOT(TCinematicManagerAbstract::InitScreen, 8),
      SLOT(TCinematicManagerAbstract::ApresInitScreen, 9),
      SLOT(TCinematicManagerAbstract::InitLettrageToScreens, 10),
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run shows the whole shift; the name is
  // printed because every failure comes from this same line. When a run of neighbours is off by
  // one, look just before the first of them.
  for (const Slot& s : slots) EXPECT_EQ(s.slot, s.expected) << s.name;
}

// The views and the list data source come after the class library's own
// table, which the stand-in reduces to the destructor.
TEST(FrameworkSlotsTest, ViewsAndDataSource) {
  // Numbering starts again at 2 for the data source and for each view class, since each has a
  // table of its own. The Apres entries hold places: SetControlColor at 2 and its four followers
  // up to 6 put ConnectChangeEvents at 7.
  const Slot slots[] = {
      SLOT(TComplexData::First, 2),
      SLOT(TComplexData::Next, 3),
      SLOT(TComplexData::GetColumnText, 4),
      SLOT(TComplexData::ApresGetColumnText1, 5),
      SLOT(TComplexData::ApresGetColumnText2, 6),
      // The page view.
      SLOT(TViewEcranVCL::SetControlColor, 2),
      SLOT(TViewEcranVCL::ApresSetControlColor1, 3),
      SLOT(TViewEcranVCL::ApresSetControlColor2, 4),
      SLOT(TViewEcranVCL::ApresSetControlColor3, 5),
      SLOT(TViewEcranVCL::ApresSetControlColor4, 6),
      SLOT(TViewEcranVCL::ConnectChangeEvents, 7),
      SLOT(TViewEcranVCL::DeclareControls, 8),
      SLOT(TViewEcranVCL::AttachComplexData, 9),
      SLOT(TViewEcranVCL::ApresAttachComplexData1, 10),
      SLOT(TViewEcranVCL::ApresAttachComplexData2, 11),
      SLOT(TViewEcranVCL::ApresAttachComplexData3, 12),
      SLOT(TViewEcranVCL::ApresAttachComplexData4, 13),
      SLOT(TViewEcranVCL::ApresAttachComplexData5, 14),
      // The dialog view: laid out, then given its page height.
      SLOT(TViewBaseForm::InitView, 2),
      SLOT(TViewBaseForm::FixClientHeight, 3),
      // The bar view.
      SLOT(TViewManagementButtons::AvantShow, 2),
      SLOT(TViewManagementButtons::Show, 3),
      SLOT(TViewManagementButtons::Hide, 4),
      SLOT(TViewManagementButtons::ApresHide1, 5),
      SLOT(TViewManagementButtons::ApresHide2, 6),
      SLOT(TViewManagementButtons::InitCouleurs, 7),
      SLOT(TViewManagementButtons::ApresInitCouleurs1, 8),
      SLOT(TViewManagementButtons::ApresInitCouleurs2, 9),
  };
  // Slots follow the order of declaration, not of calls: ConnectChangeEvents is at 7 and
  // DeclareControls at 8, although Prepare calls DeclareControls first. Reordering the
  // declarations to match the calls would fail here.
  for (const Slot& s : slots) EXPECT_EQ(s.slot, s.expected) << s.name;
}

}  // namespace
