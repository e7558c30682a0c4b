#include "dialogs_OWL/TraitementTexte.h"

#include "dialogs_OWL/active_window.h"
#include "dialogs_OWL/module.h"
#include "dialogs_OWL/scripts.h"
#include "vrdpagefmt/global_config.h"
#include "wyq/trace.h"
#include "wyqctrl/docking.h"

namespace vrdscreens {

vrd::EltConfigText& DossierGenerationRtf() { return vrd::GlobalConfig::GetInstance().dossier_rtf; }
vrd::EltConfigText& ExtensionRtf() { return vrd::GlobalConfig::GetInstance().extension_rtf; }
vrd::EltConfigText& ProgrammeTraitementTexte() {
  return vrd::GlobalConfig::GetInstance().programme_traitement_texte;
}

void ResetPreferencesTraitementTexte() {
  wyq::Trace trace("vrdscreens::ResetPreferencesTraitementTexte");
  DossierGenerationRtf().reset_ref();
  ExtensionRtf().reset_ref();
  ProgrammeTraitementTexte().reset_ref();
}

}  // namespace vrdscreens

namespace {

struct Field {
  int32_t control;
  vrd::EltConfigText& (*element)();
};
const Field kFields[] = {
    {TDialogTraitementTexte::IDC_REPERTOIRE, &vrdscreens::DossierGenerationRtf},
    {TDialogTraitementTexte::IDC_EXTENSION, &vrdscreens::ExtensionRtf},
    {TDialogTraitementTexte::IDC_PROGRAMME, &vrdscreens::ProgrammeTraitementTexte},
};

constexpr const char* kNonEnregistrees =
    "Les préférences du traitement de texte n'ont pas pu être enregistrées : elles restent inchangées.\n";
// The kit's error box.
constexpr uint32_t kErreur = 16;

std::string upper_ascii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

TDialogTraitementTexte::TDialogTraitementTexte(OWL::TWindow* parent)
    : OWL::TDialog(parent, IDD_TRAITEMENT_TEXTE, &vrdscreens::Module()) {
  wyq::Trace trace("TDialogTraitementTexte::TDialogTraitementTexte", "parent", parent);
  if (const OWL::TDialogTemplate* dialog = GetModule()->LoadDialog(IDD_TRAITEMENT_TEXTE)) UseTemplate(*dialog);
  SetWindowText(Caption);
}

int32_t TDialogTraitementTexte::Execute() {
  wyq::Trace trace("TDialogTraitementTexte::Execute");
  Create();  // runs SetupWindow
  {
    const ActiveWhileRunning active(*this);
    vrdscreens::dialogs::RunScript(*this);
    if (IsCreated()) Destroy(OWL::IDCANCEL);  // closed without a button
  }
  const int32_t result = GetRetval();
  trace.result(result);
  return result;
}

void TDialogTraitementTexte::SetupWindow() {
  wyq::Trace trace("TDialogTraitementTexte::SetupWindow");
  for (const Field& f : kFields) _edits[f.control] = f.element().get();
  _shown = _edits;
}

std::string TDialogTraitementTexte::GetText(int32_t id) const {
  const auto found = _edits.find(id);
  return found == _edits.end() ? std::string() : found->second;
}

void TDialogTraitementTexte::SetText(int32_t id, const std::string& text) {
  _edits[id] = id == IDC_EXTENSION ? upper_ascii(text) : text;
}

void TDialogTraitementTexte::EvCommand(int32_t id) {
  switch (id) {
    case IDC_DEFAUT: CmDefaut(); break;
    case IDC_PARCOURIR: CmParcourir(); break;
    case OWL::IDOK: CmOk(); break;
    case OWL::IDCANCEL: Destroy(OWL::IDCANCEL); break;
    default: break;
  }
}

void TDialogTraitementTexte::CmDefaut() {
  wyq::Trace trace("TDialogTraitementTexte::CmDefaut");
  for (const Field& f : kFields) {
    vrd::EltConfigText reference = f.element();
    reference.reset_ref();
    _edits[f.control] = reference.get();
  }
}

void TDialogTraitementTexte::CmParcourir() {
  wyq::Trace trace("TDialogTraitementTexte::CmParcourir");
  vrdscreens::dialogs::OpenFileRequest data{"Choix du traitement de texte", "Fichier EXE  (*.exe)|*.exe|", "EXE",
                                            GetText(IDC_PROGRAMME)};
  // A copy of the constant as the key: bound by reference, the class constant
  // would be emitted as a unique symbol, which keeps the library loaded.
  if (vrdscreens::dialogs::RunOpenFileScript(data)) _edits[int32_t{IDC_PROGRAMME}] = data.file_name;
}

void TDialogTraitementTexte::CmOk() {
  wyq::Trace trace("TDialogTraitementTexte::CmOk");
  // The preferences the user changed become the current and saved values,
  // kept in the settings file over what another process saved meanwhile.
  // Preferences the file cannot take are not stored: the user is told why,
  // and the window stays open on what was typed.
  vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  const bool kept = config.save_change([this](vrd::GlobalConfig&) {
    for (const Field& f : kFields) {
      const std::string text = GetText(f.control);
      if (text != _shown[f.control]) f.element().set(text);
    }
    return true;
  });
  if (kept) Destroy(OWL::IDOK);
  else if (!config.save_failure().empty()) KLB::Messages(kNonEnregistrees + config.save_failure(), "", kErreur);
}

int32_t LanceFenetreTraitementTexte(HWND parent) {
  wyq::Trace trace("LanceFenetreTraitementTexte", "parent", parent);
  // The window opens on the preferences as last saved, by whichever process.
  vrd::GlobalConfig::GetInstance().refresh();
  TDialogTraitementTexte dialog(OWL::GetWindowPtr(parent));
  const int32_t result = dialog.Execute();
  trace.result(result);
  return result;
}
