#include "run_keys.h"

#include <stdexcept>
#include <vector>

#include "vrdengine/lecture_ywnstore.h"
#include "vrdpagefmt/logger.h"
#include "ywnstore.h"

namespace vrd::detail {
namespace {

// The runs going on, in every facade and report list of the process.
int g_runs = 0;

const char* const kUnitRunKeys = "src/vrd/run_keys";

// The names under "Edition" that the run at `depth` puts the enclosing run's
// tree aside under: the n-th it tries.
const std::string kEnclosing = std::string(kDossier) + " (englobant ";
std::string EnclosingName(int depth, int n) {
  return kEnclosing + std::to_string(depth) + (n == 1 ? std::string() : "-" + std::to_string(n)) + ")";
}

// The path of `key` under `parent` (empty: the key the handle designates).
std::string InPath(const std::string& parent, const std::string& key) {
  return parent.empty() ? key : parent + "/" + key;
}

// The first of the names `name(1)`, `name(2)`, ... that no child of
// `parent` (a path under `handle`) holds: there are only so many children.
template <class Name>
std::string FreeName(IDataRegistry& store, int32_t handle, const std::string& parent, Name name) {
  for (int n = 1;; ++n) {
    std::string candidate = name(n);
    if (store.ExistKey(handle, InPath(parent, candidate).c_str()) != YWN_OK) return candidate;
  }
}

// The name the n-th tree held by the host is put aside under.
std::string HeldName(const char* name, int n) { return std::string(name) + " (tenu " + std::to_string(n) + ")"; }

// Removes the children of `parent` whose names begin with `prefix` and that
// no one holds: the registry refuses to remove a tree while a key of it is
// open, so what the host or a run holds stays.
void RemoveUnheld(IDataRegistry& store, int32_t handle, const std::string& parent, const std::string& prefix) {
  const bool clean = store.GetFirstError() == YWN_OK;
  // The children are listed, not looked for one name after the other: the
  // registry logs every key looked for and missing.
  const char* path = parent.empty() ? nullptr : parent.c_str();
  std::vector<std::string> aside;
  int32_t count = 0;
  if (store.GetNbChildDomains(handle, path, &count) != YWN_OK) count = 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t child = -1;
    if (store.OpenChildDomainAt(handle, path, i, &child) != YWN_OK) continue;
    char text[256] = {};
    if (store.GetDomainName(child, text, sizeof text) == YWN_OK && std::string(text).rfind(prefix, 0) == 0)
      aside.emplace_back(text);
    store.CloseDomain(child);
  }
  for (const std::string& tree : aside) store.RemoveKey(handle, InPath(parent, tree).c_str());
  if (clean) store.ResetFirstError();
}

}  // namespace

void sweep_aside(IDataRegistry& store, int32_t handle, const std::string& parent, const char* name) {
  RemoveUnheld(store, handle, parent, std::string(name) + " (tenu ");
}

bool clear_key(IDataRegistry& store, int32_t handle, const std::string& parent, const char* name) {
  // A key looked for and not found, or held, is no error of the host's.
  const bool clean = store.GetFirstError() == YWN_OK;
  sweep_aside(store, handle, parent, name);
  const std::string target = InPath(parent, name);
  bool cleared = store.ExistKey(handle, target.c_str()) != YWN_OK || store.RemoveKey(handle, target.c_str()) == YWN_OK;
  // Held: put aside under a name no other tree holds (those there are held
  // still, since the sweep above).
  if (!cleared) {
    const std::string aside = FreeName(store, handle, parent, [name](int n) { return HeldName(name, n); });
    cleared = store.RenameKey(handle, target.c_str(), aside.c_str()) == YWN_OK;
  }
  if (clean) store.ResetFirstError();
  return cleared;
}

RunKeys::RunKeys() : _depth(++g_runs) {}

void RunKeys::replace() {
  if (_depth == 1 || _replaced) return;
  _replaced = true;
  _dossier = TGestionLectureYwnstoreEdition::DossierEnPlace();
  const QuietRegistry registry;
  IDataRegistry* store = registry.get();
  if (store == nullptr || store->ExistKey(DN_SETUP_HANDLE, kEditionDossier) != YWN_OK) return;
  // Trees left under the names enclosing trees are put aside under, that
  // no run keeps (each keeps its own open) and no one holds, go first.
  RemoveUnheld(*store, DN_SETUP_HANDLE, kEdition, kEnclosing);
  // The enclosing tree and the key it lies in are held open while it is
  // aside: the handles find them again whatever they are named meanwhile,
  // and nothing removes the tree.
  int32_t edition = -1;
  int32_t tree = -1;
  if (store->OpenDomain(DN_SETUP_HANDLE, kEdition, &edition) == YWN_OK) {
    if (store->OpenDomain(edition, kDossier, &tree) == YWN_OK) {
      const int depth = _depth;
      const std::string aside = FreeName(*store, edition, std::string(), [depth](int n) { return EnclosingName(depth, n); });
      if (store->RenameKey(tree, nullptr, aside.c_str()) == YWN_OK) {
        _aside = tree;
        _edition = edition;
        return;
      }
      store->CloseDomain(tree);
    }
    store->CloseDomain(edition);
  }
  // Left in place, the inner run would take the enclosing run's tree for
  // its own: it does not start.
  _replaced = false;
  throw std::runtime_error("Impossible de mettre de côté le dossier du traitement en cours : traitement refusé.");
}

void RunKeys::give_back(IDataRegistry& store) {
  if (_aside < 0) {
    // No enclosing tree: what the inner run left goes.
    clear_key(store, DN_SETUP_HANDLE, kEdition, kDossier);
    TGestionLectureYwnstoreEdition::DossierRendu(_dossier);
    return;
  }
  // The very tree put aside, under the very key it lies in, whatever the
  // host named them meanwhile; what the inner run left there goes first
  // (put out of the way when someone holds it).
  if (clear_key(store, _edition, std::string(), kDossier) && store.RenameKey(_aside, nullptr, kDossier) == YWN_OK) {
    store.CloseDomain(_aside);
    store.CloseDomain(_edition);
    // The enclosing run's windows find their tree again.
    TGestionLectureYwnstoreEdition::DossierRendu(_dossier);
    return;
  }
  // Still held, the tree stays where it is and no sweep removes it; the
  // tree in place is not the enclosing run's, which writes nothing from it.
  log_error("Le dossier du traitement englobant n'a pas pu être remis en place : il est gardé à part.",
            VRD_WHERE(kUnitRunKeys));
  TGestionLectureYwnstoreEdition::NouveauDossier();
}

RunKeys::~RunKeys() {
  --g_runs;
  if (!_replaced && g_runs > 0) return;
  const QuietRegistry registry;
  IDataRegistry* store = registry.get();
  if (store == nullptr) return;
  if (_replaced) give_back(*store);
  if (g_runs == 0) {
    // The last run over: trees put aside for the host that it let go of
    // since go now rather than at the next run, and so do trees left under
    // the names enclosing trees are put aside under (no run keeps one now).
    sweep_aside(*store, DN_SETUP_HANDLE, kEdition, kDossier);
    sweep_aside(*store, DN_SETUP_HANDLE, kEditionDossier, kRapportTemporaire);
    RemoveUnheld(*store, DN_SETUP_HANDLE, kEdition, kEnclosing);
  }
}

}  // namespace vrd::detail
