// Starting, stopping and following the folder search from the form.
#include <chrono>
#include <system_error>

#include "PrSuiviEtudes.h"
#include "Tsuivietudes.h"
#include "vcl/application.h"

namespace {
constexpr auto kPauseAttente = std::chrono::milliseconds(20);
constexpr double kPasProgression = 20 * 0.1;
}  // namespace

void TSuiviEtudes::buttonRechercheClick(TObject*) {
  ButtonExporter->Enabled = false;
  // A search that was stopped but not yet followed up ends first.
  if (recherche_) {
    recherche_->stop = true;
    termineRecherche();
  }
  recherche_ = std::make_unique<TRechercheDossiers>();
  if (TPrSuiviEtudes* p = pagePresenter()) {
    p->ClearFiles();
    p->ClearChecks();
    btnDeselectionnerFichiers->Enabled = false;
    btnSelectionnerFichiers->Enabled = false;
    folderText_ = cxShellComboBox->Text();
    recherche_->folder = &folderText_;
    recherche_->stop = false;
    recherche_->done = false;
    recherche_->fileList = p->FoundFiles();
    try {
      worker_ = std::thread(RechercheThreadProc, recherche_.get());
    } catch (const std::system_error&) {
      // No thread: the buttons stay as they are.
    }
    if (worker_.joinable()) {
      buttonRecherche->Enabled = false;
      ButtonArreter->Enabled = true;
      PBSearch->Visible = true;
      Application()->OnIdle = [this](TObject* sender, bool& done) { ApplicationIdle(sender, done); };
    }
  }
  rafraichit();
}

void TSuiviEtudes::ButtonArreterClick(TObject*) {
  if (recherche_) recherche_->stop = true;
  ButtonArreter->Enabled = false;
  buttonRecherche->Enabled = true;
  rafraichit();
}

void TSuiviEtudes::termineRecherche() {
  if (worker_.joinable()) worker_.join();
  if (recherche_) recherche_->TransfereTrouves();
  recherche_.reset();
}

void TSuiviEtudes::ApplicationIdle(TObject*, bool& done) {
  if (recherche_ && (recherche_->stop || recherche_->done)) {
    termineRecherche();
    buttonRecherche->Enabled = true;
    ButtonArreter->Enabled = false;
    if (TPrSuiviEtudes* p = pagePresenter()) {
      if (p->HasFiles()) {
        btnDeselectionnerFichiers->Enabled = true;
        btnSelectionnerFichiers->Enabled = true;
      }
      p->ResetChecks(false);
    }
    // No refresh: the list shows the files as of the last refresh during the
    // search, until the page is refreshed again.
    PBSearch->Visible = false;
    Application()->OnIdle = nullptr;
    done = true;
    return;
  }
  std::this_thread::sleep_for(kPauseAttente);
  done = false;
  rafraichit();
  animeProgression();
}

void TSuiviEtudes::animeProgression() {
  int& direction = PBSearch->Tag;
  if (direction == 1 && PBSearch->Position >= 100) {
    direction = -1;
  } else if (direction == -1 && PBSearch->Position <= 20) {
    direction = 1;
  }
  PBSearch->Position += direction * kPasProgression;
  PBSearch->Properties.OverloadValue = PBSearch->Position - 20;
}
