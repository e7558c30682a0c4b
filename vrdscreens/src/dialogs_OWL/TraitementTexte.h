// The word-processor preferences dialog of the RTF outputs.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "owl/controls.h"
#include "vrdscreens/preferences_traitement_texte.h"

// The word-processor preferences dialog, made from template 10001 of this
// library: its caption, its labelled fields and its buttons. Headless:
// Execute fills the fields from the configuration and runs the host's script,
// which types into the fields and presses the buttons; OK stores and saves
// the preferences the user changed, "Annuler" leaves them as they were.
class TDialogTraitementTexte : public OWL::TDialog {
 public:
  static constexpr int32_t IDD_TRAITEMENT_TEXTE = 10001;
  static constexpr int32_t IDC_REPERTOIRE = 10002;
  static constexpr int32_t IDC_EXTENSION = 10003;
  static constexpr int32_t IDC_PROGRAMME = 10004;
  static constexpr int32_t IDC_DEFAUT = 10007;
  static constexpr int32_t IDC_PARCOURIR = 10008;

  explicit TDialogTraitementTexte(OWL::TWindow* parent);

  // Runs the dialog; answers OWL::IDOK or OWL::IDCANCEL.
  int32_t Execute();
  void SetupWindow() override;
  void EvCommand(int32_t id) override;

  // The text of an edit field; typing into the extension field gives capitals.
  std::string GetText(int32_t id) const;
  void SetText(int32_t id, const std::string& text);

 private:
  void CmDefaut();
  void CmParcourir();
  void CmOk() override;

  std::map<int32_t, std::string> _edits;
  // What the fields showed when the window opened.
  std::map<int32_t, std::string> _shown;
};

