// The report engine's reader of the report trees kept in the data registry
// (the layout is in vrdengine/profil_rapports.h), the tree manager that holds
// what it read, and the engine's current root. The trees read hold their
// chapters, their documents and the pages the documents' modules built.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vrdengine/element_prn.h"

// Reading options of the report tree: a name and nine flags. The reader of
// this engine reads every present element whatever they say.
struct TOptionLectElt {
  TOptionLectElt(std::string nom, bool f1, bool f2, bool f3, bool f4, bool f5, bool f6, bool f7, bool f8, bool f9)
      : Nom(std::move(nom)), Flags{f1, f2, f3, f4, f5, f6, f7, f8, f9} {}
  std::string Nom;
  bool Flags[9];
};

// The trees of one edition session: the report types (children of
// ListeTypes, one report root each) or the temporary report, and the roots
// in use. The manager owns the trees; the roots point into them.
class TGestionListEdition {
 public:
  TGestionListEdition() = default;
  // The engine's current root is cleared when it lies in these trees.
  ~TGestionListEdition();
  TGestionListEdition(const TGestionListEdition&) = delete;
  TGestionListEdition& operator=(const TGestionListEdition&) = delete;

  int32_t IndexTypeRapport = 0;           // the report type shown
  int32_t IndexTypeRapportPropriete = 0;  // the report type of the printed-file preferences
  TElementPrn* ListeTypes = nullptr;      // null for a temporary report
  TElementPrn* Racine = nullptr;          // the current report root
  TElementPrn* RacinePerso = nullptr;     // the personalised report, or null

  // `racine` becomes the current root; it is the personalised report of the
  // session when it is personalised (its elements differ from its default).
  void SetRacine(TElementPrn* racine);

  // The report type at `index` (from 0) among the children of ListeTypes,
  // null when there is none.
  TElementPrn* TypeRapport(int32_t index) const;
  // Replaces the trees: `types` heads the report types, or `temporaire` is
  // the one temporary report (the other null). Racine becomes the first
  // report type, or the temporary report.
  void SetArbres(std::unique_ptr<TElementPrn> types, std::unique_ptr<TElementPrn> temporaire);
  // Hands over the temporary report; the manager is left empty.
  std::unique_ptr<TElementPrn> Detache();
  // Puts `racine` in place of the report type at `index`; answers it. It
  // is kept under the key of the report it replaces.
  TElementPrn* RemplaceTypeRapport(int32_t index, std::unique_ptr<TElementPrn> racine);

  // Where a report type is kept under "Rapports": the name of its key and
  // the report's "Nom" when it was read, and its elements as read or last
  // written there (Empreinte), which tell whether the user changed it. A
  // report type the reader did not read (made by program) is known by its
  // name alone, and counts as changed.
  // True for the temporary report of a manual edition, which is never written.
  bool EstRapportTemporaire(const TElementPrn* racine) const { return racine && racine == _temporaire_type; }
  struct CleRapport {
    TElementPrn* racine = nullptr;
    std::string cle;
    std::string nom;
    std::optional<std::string> lu;
  };

 private:
  friend class TGestionLectureYwnstoreEdition;
  // Where the report type `racine` (one of ListeTypes) is kept.
  CleRapport IdentiteDe(TElementPrn* racine) const;
  // The report type was written under its key: its elements as written.
  void Retient(const CleRapport& cle);
  const TElementPrn* _temporaire_type = nullptr;
  // The tree of "Edition/Dossier" the report types were read from.
  uint64_t _dossier = 0;
  std::unique_ptr<TElementPrn> _types;
  std::unique_ptr<TElementPrn> _temporaire;
  std::vector<CleRapport> _cles;
};

class TGestionLectureYwnstoreEdition {
 public:
  // The selected report-type index ("SelectionRapport") into `index`; 0 for
  // a temporary report. False (index unchanged) when it cannot be read.
  bool LireSelectRapport(int32_t& index, bool temporaire);
  // True when the registry offers report types ("Rapports" has one, or,
  // without "Rapports", a temporary report is there).
  bool GetPresenceTypeRapportIYwnstore();
  // Builds the trees of every report type into `liste` (without
  // "Rapports", the temporary report as the one type); `index` receives the
  // report type to select, -1 for none. Each report keeps its default tree
  // (TElementPrn::GetDefaut); a personalised one lists every document at
  // first, and the selected one, when personalised, is the personalised
  // report (RacinePerso) with the personal-selection button's state as its
  // show-all flag when that state is kept. Non-zero on success; on failure
  // `liste` is left as it was.
  int32_t CreerListeElementsRapport(TGestionListEdition& liste, const TOptionLectElt& options, int32_t& index);
  // Builds the tree of the temporary report ("RapportTemporaire"). Non-zero
  // on success; on failure `liste` is left as it was.
  int32_t CreerListeElementsRapportTemporaire(TGestionListEdition& liste);
  // Writes the selected report-type index ("SelectionRapport").
  void EcritureSelectTypeRapport(int32_t index, bool);
  // The personal-selection button mode (1 when none is kept) and, into
  // `etat` when given, its state.
  int16_t LectureMODEBTSELECTIONPERSO(bool* etat);
  void EcritureEtatBoutonPerso(bool etat);
  // The user changed the selection of the current report: when that made it
  // personalised, it becomes the personalised report of the session. Not
  // while the report type is changing: the report being switched to was
  // not changed by the user.
  void SaveCleRapportCacheDansPerso(TGestionListEdition& liste);
  // The report type shown is being changed (true) or the change is over.
  void SetChgtRapport(bool chgt);
  // A user page named `name` (a document of one page showing its name) as
  // the first child of `parent`, its page made at once with the print flags
  // `print_options` (those of TZelParam); null without a parent.
  TElementPrn* AddNewPageListeEltEditions(const void* print_options, TElementPrn* parent, const std::string& name);
  // A report type is written under the key it was read from, found by the
  // key's name and the report's "Nom" as they were then; when the key has
  // another name now, the one key holding that "Nom" (when the list has a
  // single report of that name). Never under another report's key: when
  // the host removed the key, or "Rapports" (or the keys above it), the
  // report is written again under its name, in a new key after the others,
  // with the default tree it keeps.
  //
  // Writes the report type of the printed-file preferences (its titles,
  // ticks, order and user pages) back under its report; the first write
  // keeps the report's previous elements as its default tree, which the
  // report can go back to from then on (IsPersonalisedFactory). False when the
  // registry or the report's key cannot be reached. Recorded in the engine's
  // events as "EcritureListeElementsPropriete <index>".
  bool EcritureListeElementsPropriete(TGestionListEdition& liste);
  // Writes back, the same way, every report type whose elements (titles,
  // ticks, order) differ from what its key holds, and every report type
  // whose key is gone, changed or not; the others are left as they are (so
  // is a manual edition's temporary report; without report types nothing is
  // written). False when a report type could not be written (a write
  // refused); the others are written all the same.
  bool EcritureRapportsModifies(TGestionListEdition& liste);
  // The default tree of the report type of the printed-file preferences
  // read again from its key and put in its place in `liste`; null when it
  // cannot be read.
  TElementPrn* ReinitRapportArborescence(TGestionListEdition& liste);
  // The names of the reports the profile file defines, in order; empty when
  // the file or the registry cannot be read. The registry is left as it was.
  static std::vector<std::string> getListeRapport(const std::string& file);
  // The names of the report types under "Rapports" of the key `dossier`
  // (a path under the setup domain, such as "Edition/Dossier"), in order;
  // empty when there is none or the registry cannot be reached.
  static std::vector<std::string> NomsRapports(const std::string& dossier);

  // The tree of "Edition/Dossier" in place, by number. A run that puts
  // another one there (a profile imported, a manual report's folder) takes
  // a new number; the enclosing run's tree given back takes its own again.
  // A window writes a report whose key is gone again only into the tree it
  // read: another client's tree never receives it.
  static uint64_t DossierEnPlace();
  static uint64_t NouveauDossier();
  static void DossierRendu(uint64_t numero);

 private:
  bool _chgt_rapport = false;
};

// The engine's current root: the report being previewed, printed or
// exported (null when none).
TElementPrn* GetRoot();
void SetRoot(TElementPrn* root);
