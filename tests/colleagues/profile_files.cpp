// A report profile of 600 report types whose names carry the content's mark
// ("Rapport AAAA 0042"), selection 1, saved with the profile function; read
// for its report names by the report component's facade, and by a report
// list that the user makes choose the eighth report, which the list writes
// back into the profile as it goes (its read, merge and write).
#include <memory>
#include <string>
#include <vector>

#include "product_files.h"
#include "vrd/liste_rapport_ref.h"
#include "vrd/vrd.h"
#include "wyqmisc/profile_reg.h"
#include "ywnkeeper/data_registry.h"

namespace colleagues {
// Named: the test program compiles its files together.
namespace profile_files {

constexpr int kReports = 600;
constexpr int32_t kChoice = 7;

std::string Name(char mark, int i) { return "Rapport " + std::string(4, mark) + " " + Numbered(i); }

bool Write(const std::string& path, char mark) {
  IDataRegistry* registry = ProcessRegistry();
  int32_t reports = -1;
  if (registry == nullptr || registry->CreateDomain(DN_SETUP_HANDLE, "Edition/Dossier/Rapports", &reports) != YWN_OK) {
    return false;
  }
  bool set = registry->SetDataInteger(DN_SETUP_HANDLE, "Edition/Dossier/SelectionRapport", 1) == YWN_OK;
  for (int i = 0; i < kReports; ++i) {
    const std::string key = "R" + std::to_string(i + 1) + "/Nom";
    set = set && registry->SetDataString(reports, key.c_str(), Name(mark, i).c_str()) == YWN_OK;
  }
  registry->CloseDomain(reports);
  const bool written = set && TWqrProfileReg::ExportYwnstore(path.c_str(), "Edition/Dossier");
  registry->RemoveKey(DN_SETUP_HANDLE, "Edition");
  return written;
}

// The report names the facade answers; an empty list is its refusal, with
// the line it logged.
Answer ReadNames(const std::string& path, const std::string&) {
  if (ProcessRegistry() == nullptr) return {true, "no registry", {}};
  std::vector<std::string> names;
  const std::string lines = ErrorLinesOf([&] { names = vrd::Vrd::getListeRapport(path); });
  if (names.empty()) return {true, "getListeRapport answered no report; " + lines, {}};
  return {false, "", names};
}

// The list loaded, the eighth report chosen, the list let go (its choice
// written back); then the profile's report names and its selection as they
// now are. A load that failed, or a choice that could not be written back,
// is a refusal told in the log.
Answer ReadAndChoose(const std::string& path, const std::string&) {
  IDataRegistry* registry = ProcessRegistry();
  if (registry == nullptr) return {true, "no registry", {}};
  bool loaded = false;
  const std::string lines = ErrorLinesOf([&] {
    auto list = std::make_unique<vrd::ListeRapportRef>();
    loaded = list->load(path);
    if (loaded) list->select_rapport(kChoice);
  });
  if (!loaded || !lines.empty())
    return {true, std::string("the load answered ") + (loaded ? "true" : "false") + "; " + lines, {}};
  Answer answer = ReadNames(path, "");
  int32_t selection = -1;
  registry->SelectValue();
  if (TWqrProfileReg::ImportYwnstore(path.c_str(), "Relu")) {
    registry->GetDataInteger(DN_SETUP_HANDLE, "Relu/Dossier/SelectionRapport", &selection);
  }
  registry->RemoveKey(DN_SETUP_HANDLE, "Relu");
  answer.items.push_back("SelectionRapport=" + std::to_string(selection));
  return answer;
}

std::vector<std::string> Names(char mark) {
  std::vector<std::string> names;
  for (int i = 0; i < kReports; ++i) names.push_back(Name(mark, i));
  return names;
}

std::vector<std::string> NamesAndChoice(char mark) {
  std::vector<std::string> items = Names(mark);
  items.push_back("SelectionRapport=" + std::to_string(kChoice));
  return items;
}

}  // namespace profile_files

ProductFile ProfileNames() {
  return {"the report names (vrd::Vrd::getListeRapport)", "profil.prf", profile_files::Write, profile_files::ReadNames,
          profile_files::Names};
}

ProductFile ProfileChoice() {
  return {"a report list's choice written back (vrd::ListeRapportRef)", "profil.prf", profile_files::Write,
          profile_files::ReadAndChoose, profile_files::NamesAndChoice};
}

}  // namespace colleagues
