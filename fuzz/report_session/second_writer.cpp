#include "report_session/second_writer.h"

#include <cstdio>
#include <map>
#include <vector>

#include "report_session/outcome.h"
#include "report_session/report_tree.h"
#include "report_session/second_process.h"
#include "report_session/settings_step.h"
#include "report_session/tree_checks.h"
#include "report_session/world.h"
#include "support/fuzz_target.h"
#include "vrd/vrd.h"
#include "vrdengine/profil_rapports.h"
#include "wyqmisc/profile_reg.h"
#include "ywnkeeper/data_registry.h"

namespace fuzz::session {
namespace {

// Where a profile file is read into, beside the host's own keys.
constexpr const char* kScratch = "FuzzProfilLot";
// The note the second process leaves in the profile.
constexpr const char* kNote = "NoteDuLot";
constexpr const char* kNoteText = "Revu par le lot";

// The last save of each text setting, by either process.
std::map<int, std::string> g_texts;
// The second process saved its note in "Dupont"'s profile since the host
// last wrote it.
bool g_note = false;

// The note of the profile file, empty when it has none (or cannot be read).
std::string NoteIn(const std::string& file) {
  IDataRegistry& reg = Registry();
  reg.RemoveKey(DN_SETUP_HANDLE, kScratch);
  std::string note;
  if (TWqrProfileReg::ImportYwnstore(file.c_str(), kScratch)) {
    int32_t h = -1;
    const std::string dossier = std::string(kScratch) + "/Dossier";
    if (reg.OpenDomain(DN_SETUP_HANDLE, dossier.c_str(), &h) == YWN_OK) {
      note = RegistryText(reg, h, kNote);
      reg.CloseDomain(h);
    }
  }
  reg.RemoveKey(DN_SETUP_HANDLE, kScratch);
  return note;
}

// In the second process: the note written into the profile file.
bool WriteNote(const std::string& file) {
  IDataRegistry& reg = Registry();
  reg.RemoveKey(DN_SETUP_HANDLE, kScratch);
  const std::string dossier = std::string(kScratch) + "/Dossier";
  int32_t h = -1;
  const bool written = TWqrProfileReg::ImportYwnstore(file.c_str(), kScratch) &&
                       reg.OpenDomain(DN_SETUP_HANDLE, dossier.c_str(), &h) == YWN_OK &&
                       reg.SetDataString(h, kNote, kNoteText) == YWN_OK &&
                       TWqrProfileReg::ExportYwnstore(file.c_str(), dossier.c_str());
  if (h >= 0) reg.CloseDomain(h);
  return written;
}

constexpr vrd::Vrd::elt_str kTexts[] = {vrd::Vrd::data_texte_a, vrd::Vrd::data_texte_b, vrd::Vrd::data_texte_c};

}  // namespace

void SecondWriterSaves(Input& in) {
  const int what = in.Number(4);
  World& world = World::Get();
  if (what < 3) {
    const std::string value = std::string("Reglage du lot ") + static_cast<char>('a' + what);
    in.Trace("another process sets the text " + std::to_string(kTexts[what]) + " to \"" + value + "\"");
    if (InSecondProcess([&] { return vrd::Vrd::set_data(kTexts[what], value); }))
      g_texts[kTexts[what]] = value;
    else
      in.Trace("refused there");
    return;
  }
  in.Trace("another process saves a note in Dupont's profile");
  if (!InSecondProcess([&] { return WriteNote(world.profile); })) {
    in.Trace("refused there");
    return;
  }
  g_note = true;
  // A run that read the profile before and changed it may refuse to write
  // it back over this change, and say so.
  MayFail("another process saved the profile while the run had it");
}

void TextSaved(int element, const std::string& value) { g_texts[element] = value; }

void HostWroteProfiles() { g_note = false; }

void CheckSavedChanges() {
  if (g_note && NoteIn(World::Get().profile) != kNoteText)
    Fail("a change another process saved in the profile was lost by a later write");
  bool any = false;
  for (const auto& [element, value] : g_texts) any = any || !value.empty();
  if (!any) return;
  const std::vector<std::string> texts = SavedTexts();
  for (const auto& [element, value] : g_texts) {
    if (value.empty()) continue;  // an empty text may be written as no line
    bool found = false;
    for (const std::string& text : texts) found = found || text == value;
    if (found) continue;
    std::fprintf(stderr, "the text %d saved last as \"%s\" is not in the settings file\n", element, value.c_str());
    Fail("a setting saved and confirmed was lost by another process's later save");
  }
}

void ForgetSavedChanges() {
  g_texts.clear();
  g_note = false;
}

}  // namespace fuzz::session
