// The word-processor preferences of the RTF outputs: the folder they are
// written into, their file extension (without the dot) and the program that
// opens them (empty: the program associated with the extension). They are
// text elements of the configuration, read each time an output needs them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "owl/window.h"
#include "vrdpagefmt/global_config.h"

namespace vrdscreens {

vrd::EltConfigText& DossierGenerationRtf();
vrd::EltConfigText& ExtensionRtf();
vrd::EltConfigText& ProgrammeTraitementTexte();

// The three preferences back to their reference (saved) values, as after a
// refused RTF validation.
void ResetPreferencesTraitementTexte();

}  // namespace vrdscreens

// The word-processor preferences dialog (10001). Headless: Execute fills the
// fields from the configuration and runs the script a test sets, which types
// into the fields and presses the buttons; OK stores and saves the three
// preferences, "Annuler" leaves them as they were.
class TDialogTraitementTexte : public OWL::TWindow {
 public:
  static constexpr int32_t IDD_TRAITEMENT_TEXTE = 10001;
  static constexpr int32_t IDC_REPERTOIRE = 10002;
  static constexpr int32_t IDC_EXTENSION = 10003;
  static constexpr int32_t IDC_PROGRAMME = 10004;
  static constexpr int32_t IDC_DEFAUT = 10007;
  static constexpr int32_t IDC_PARCOURIR = 10008;

  // What the file-open dialog of "Parcourir ..." is given and answers.
  struct OpenFileData {
    std::string title;
    std::string filter;
    std::string default_ext;
    std::string file_name;  // the current program in, the chosen one out
  };
  using ModalScript = std::function<void(TDialogTraitementTexte&)>;
  using OpenFileScript = std::function<bool(OpenFileData&)>;  // false: cancelled
  static void SetModalScript(ModalScript script);
  static void SetOpenFileScript(OpenFileScript script);

  explicit TDialogTraitementTexte(OWL::TWindow* parent);

  // Runs the dialog; answers OWL::IDOK or OWL::IDCANCEL.
  int32_t Execute();
  void SetupWindow() override;
  void EvCommand(int32_t id) override;

  static constexpr const char* kTitle = "Préférences - Traitement de texte";
  // The text of an edit field; typing into the extension field gives capitals.
  std::string GetText(int32_t id) const;
  void SetText(int32_t id, const std::string& text);

 private:
  void CmDefaut();
  void CmParcourir();
  void CmOk();

  std::map<int32_t, std::string> _edits;
};

// Opens the word-processor preferences over the window `parent`; answers the
// dialog's result.
int32_t LanceFenetreTraitementTexte(HWND parent);
