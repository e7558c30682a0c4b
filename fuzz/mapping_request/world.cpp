/*
 * Runs one fuzzed session against the mapping library and checks each answer against a model kept
 * beside it. The session draws the settings, loads a request, lets the host take steps until it
 * saves, and the Mapping callbacks draw steps of their own, which may start further Executes.
 * Library calls and model updates go in pairs, so a change to one needs the same change in the
 * other. Expected errors are worked out as texts and compared with what was thrown. Stacks of runs
 * and of outcome slots tie each callback to the step that caused it.
 */
#include "mapping_request/world.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "QMX_mapping/Ccatalogue_produits_type.h"
#include "QMX_mapping/Ccatalogue_type.h"
#include "QMX_mapping/CcompartimentType.h"
#include "QMX_mapping/Cetudes_type.h"
#include "QMX_mapping/Cfluxs_type.h"
#include "QMX_mapping/Cpersonnes_type.h"
#include "QMX_mapping/Creference_type.h"
#include "QMX_mapping/Cstocks_type.h"
#include "QMX_mapping/Cvaleur_stock_type.h"
#include "QMX_mapping/Cvaleur_stocksType.h"
#include "altova/exception.h"
#include "mapping_request/saved.h"
#include "support/fuzz_target.h"
#include "wyqmisc/module.h"
#include "wyqxslt/XMLTransform.h"

namespace fuzz::mapping {

namespace {

// The sizes of these tables are repeated as plain numbers where entries are drawn, for instance
// Number(6) here and Number(4) for the severities. An entry added without raising that number is
// not drawn, and one removed without lowering it lets the index run past the end.
const char* const kTextes[] = {"Traité", "Montant > 0 & < 1000", "Guillemet \" ici", "Euro € et é",
                               "ligne\ncoupée", "tab\tici"};
const char* const kSeverites[] = {"INF", "WAR", "ERR", "XXX"};
const char* const kIdsServiceEtapes[] = {"", "S1", "S2", "X"};
const char* const kIdsProduitEtapes[] = {"A", "B", "a", "Z"};
const char* const kCodesCompartiment[] = {"757B", "990I", "EXO", "AUTRE"};
const char* const kGenres[] = {"EPOUX", "PACSES", "CONCUBIN", "ENFANT", "TIERCE_PERSONNE", "AUTRE"};
const char* const kPersonnes[] = {"P1", "P2", "P3", ""};

// Amounts and their text once rounded to two decimals; none is near a half
// cent, so that any correct rounding gives the same text.
struct Montant {
  double valeur;
  const char* texte;
};
const Montant kMontants[] = {
    {1234.5, "1234.50"}, {0.004, "0.00"},    {-12.345001, "-12.35"},
    {3.333, "3.33"},     {10.0051, "10.01"}, {1000000000.5, "1000000000.50"},
};

// The last error must equal these refusal texts in full, final period included, unlike the load
// errors, which are compared as a prefix.
const std::string kChargeRefuse = "Le flux chargé est en cours d'utilisation (Load).";
const std::string kSauveRefuse = "Le flux chargé est en cours d'utilisation (Save).";
const std::string kExecuteRefuse = "Le flux chargé est en cours d'utilisation (Execute).";
const std::string kVersionCourante = "2.4";

// Bounds the Executes that Mappings start inside one another. A host step runs at depth 1, its
// Mapping may start one at 2 and that one another at 3; there, the steps x and o do nothing.
constexpr int kProfondeurMax = 3;

// The letters of the steps taken inside a Mapping; '.' ends it.
constexpr const char* kPasMapping = ".qcfemnprvSLxoCQTK";
// The host's steps between Load and Save; 'S' saves and ends the run.
constexpr const char* kPasHote = "xoCQiS";

// The transformer a hostile run registers: it calls back into the loader,
// then applies the stylesheet through the transformer library.
Monde* g_monde = nullptr;

// The callback into the session comes before the stylesheet is applied, so the refused calls
// happen while the library is still in the middle of its migration. The buffer is copied before
// the module that made it frees it, and a missing transform function gives an empty result.
std::string TransformateurHostile(const std::string& xml, const std::string& feuille) {
  if (g_monde != nullptr) g_monde->PendantMigration();
  const wyq::Module module("WyqDotNet.dll", false);
  const wyq::ModuleFunction<char*(const char*, const char*)> transforme(module, "C_XSLTransform");
  const wyq::ModuleFunction<void(char*)> libere(module, "C_FreeBuffer");
  if (!transforme) return {};
  char* texte = transforme(xml.c_str(), feuille.c_str());
  std::string resultat = texte != nullptr ? texte : "";
  if (texte != nullptr && libere) libere(texte);
  return resultat;
}

// Holds the registration for a scope. The session pointer is set before the transformer is
// registered and cleared after it is unregistered, so the callback finds a live session for as
// long as the library can reach it.
class Transformateur {
 public:
  Transformateur(Monde& monde, bool hostile) : hostile_(hostile) {
    if (!hostile_) return;
    g_monde = &monde;
    registerXSLTransformer(&TransformateurHostile);
  }
  ~Transformateur() {
    if (!hostile_) return;
    registerXSLTransformer(nullptr);
    g_monde = nullptr;
  }
  Transformateur(const Transformateur&) = delete;
  Transformateur& operator=(const Transformateur&) = delete;

 private:
  bool hostile_;
};

// Drops one final period, so that "refused." becomes "refused" and a reported error that goes on
// with more detail after the expected text still matches as a prefix.
std::string Sans(const std::string& texte) {
  return !texte.empty() && texte.back() == '.' ? texte.substr(0, texte.size() - 1) : texte;
}

}  // namespace

// A step that runs a Mapping on a run: the run is the current one, the
// Mapping's outcome slot waits for it, and both go when the step ends,
// however it ends.
class Monde::Appel {
 public:
  Appel(Monde& monde, Run& run, Issue* issue, bool etage) : monde_(monde), issue_(issue), etage_(etage) {
    monde_.pile_.push_back(&run);
    if (issue_ != nullptr) monde_.issues_.push_back(issue_);
    if (etage_) ++monde_.mappingsEnCours_;
    ++monde_.profondeur_;
  }
  // PrendreIssue has already removed the slot when the Mapping started. The slot is popped here
  // only if it is still on top, which means no Mapping took it; an unconditional pop would remove
  // the slot of an enclosing step.
  ~Appel() {
    monde_.pile_.pop_back();
    if (issue_ != nullptr && !monde_.issues_.empty() && monde_.issues_.back() == issue_) monde_.issues_.pop_back();
    if (etage_) --monde_.mappingsEnCours_;
    --monde_.profondeur_;
  }
  Appel(const Appel&) = delete;
  Appel& operator=(const Appel&) = delete;

 private:
  Monde& monde_;
  Issue* issue_;
  bool etage_;
};

// ---- Gestionnaire ----

Gestionnaire::Gestionnaire(Monde& monde, const std::string& data) : MappingXML(data.c_str()), monde_(monde) {}

// Takes the slot its step left and records how the Mapping ends, then rethrows so the library sees
// the exception as from an ordinary adapter. EnCours is set first, so a step that finds it
// afterwards knows the Mapping did not finish. The kit's info is kept because the step builds the
// expected error text from it.
void Gestionnaire::Mapping(QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type& out) {
  Issue& issue = monde_.PrendreIssue();
  issue.etat = Issue::EnCours;
  if (GetContext() != reinterpret_cast<intptr_t>(this)) Fail("a Mapping runs without its manager as the context");
  try {
    monde_.Script(*this, in, out);
    issue.etat = Issue::Termine;
  } catch (const altova::CAltovaException& e) {
    issue.etat = Issue::ExceptionKit;
    issue.info = e.GetInfo();
    throw;
  } catch (...) {
    issue.etat = Issue::AutreException;
    throw;
  }
}

// ---- Monde ----

Monde::Monde(session::Input& input, const Requete& requete)
    : input_(input), requete_(requete), texte_(requete.Texte()) {
  // Only the first manager is given the request text. They are held by pointer because the
  // library's context is compared with a manager's address, which must not move.
  for (int i = 0; i < 3; ++i) gestionnaires_.push_back(std::make_unique<Gestionnaire>(*this, i == 0 ? texte_ : ""));
}

Monde::~Monde() = default;

// The innermost waiting step is served first, as nested Executes push their slots on top. An empty
// stack means the library called a Mapping that no step allowed.
Issue& Monde::PrendreIssue() {
  if (issues_.empty()) Fail("a Mapping ran where no step expected one");
  Issue* issue = issues_.back();
  issues_.pop_back();
  return *issue;
}

// An empty string stands for "nothing thrown" on both sides, so callers pass "" when the model
// expects no exception.
void Monde::Compare(const char* pas, const std::string& levee, const std::string& attendue) {
  if (levee == attendue) return;
  input_.Trace(std::string(pas) + ": threw '" + levee + "', the model says '" + attendue + "'");
  Fail("a step threw otherwise than the model says");
}

void Monde::Reglages() {
  Gestionnaire& l = L();
  // The model gives two modes a meaning: in mode 2 it reads no request and expects the load to
  // succeed, and in mode 1 it neither reports messages nor works out an output text.
  l.mode = input_.Number(3);
  l.SetModeMapping(static_cast<MappingXML::tModeMapping>(l.mode));
  l.drapeaux.creation = input_.Flag();
  l.SetModeCreation(l.drapeaux.creation);
  l.exception = 2 * input_.Number(4);  // 0, 2, 4 or 6
  l.SetModeException(l.exception);
  l.drapeaux.idService = kIdsServiceEtapes[input_.Number(4)];
  l.SetIDServiceEnCours(l.drapeaux.idService);
  transformeEntree_ = input_.Flag();
  l.SetActiveTransformIn(transformeEntree_);
  transformeSortie_ = input_.Flag();
  l.SetActiveTransformOut(transformeSortie_);
  const char* const versions[] = {"", "2.2", "2.4"};
  versionSortie_ = versions[input_.Number(3)];
  l.SetVersionOut(versionSortie_);
  hostile_ = input_.Flag();
  input_.Trace("request " + requete_.version + (requete_.coupe ? " cut short" : "") + "; loader: mode " +
               std::to_string(l.mode) + (l.drapeaux.creation ? " creation" : "") + ", exceptions " +
               std::to_string(l.exception) + ", service '" + l.drapeaux.idService + "'" +
               (transformeEntree_ ? ", migrated in" : "") +
               (transformeSortie_ ? ", migrated out to '" + versionSortie_ + "'" : "") +
               (hostile_ ? ", hostile transformer" : ""));
}

// Applies the exception setting to one error: bit 4 adds an ERR message to the run, except in mode
// 1, and bit 2 tells the caller to expect a throw. With 6 both happen; with 4 the message is added
// and the answer is false. As it changes the run, call it once per error.
bool Monde::Signale(Run& run, const std::string& texte) {
  Gestionnaire& l = L();
  if ((l.exception & 4) != 0 && l.mode != 1) Rapporte(l.drapeaux, {"ERR", texte}, run);
  return (l.exception & 2) != 0;
}

bool Monde::ChargeModele(Run& run, std::string& erreur) {
  return LoadModel(requete_, LectureDe(requete_), transformeEntree_, L().drapeaux.creation, run, erreur);
}

// The flags used are those in force when the queue is emptied, not when a message was queued: a
// service changed in between counts with its new value. Clearing the queue keeps a later run from
// reporting the same messages again.
void Monde::Vide(Gestionnaire& m, Run& run) {
  for (const Message& message : m.file) Rapporte(m.drapeaux, message, run);
  m.file.clear();
}

// An empty output version means the version the run came in with: with "" and an input of 2.2, the
// text is taken back to 2.2. The current version needs no change, and any other target is a failed
// migration, with no text. Call it after Vide, so that its error follows the queued messages.
Sortie Monde::SortieModele(Run& run) {
  Sortie sortie;
  sortie.texte = true;
  if (!transformeSortie_) return sortie;
  const std::string cible = versionSortie_.empty() ? run.versionIn : versionSortie_;
  if (cible == kVersionCourante) return sortie;
  if (cible == "2.2") {
    sortie.retrograde = true;
    return sortie;
  }
  sortie.texte = false;
  const std::string erreur = "Echec lors de la transformation de flux sortie.";
  if (Signale(run, erreur)) sortie.levee = erreur;
  return sortie;
}

void Monde::Charge() {
  Gestionnaire& l = L();
  bool attendu = true;
  std::string erreur, levee;
  // The model goes first and the library second. In mode 2 the request is not read by the model,
  // so the load is expected to succeed whatever the text.
  if (l.mode != 2) attendu = ChargeModele(etage_, erreur);
  if (!attendu && Signale(etage_, erreur)) levee = erreur;
  input_.Trace("Load: " + (attendu ? std::string("loads") : "refused: " + erreur));
  // Raised only around the library call, so that a transformer called back during it knows an
  // Execute must be refused.
  chargementOuSauvegarde_ = true;
  bool charge = false;
  std::string obtenue;
  try {
    charge = l.Load(texte_);
  } catch (const std::runtime_error& e) {
    obtenue = e.what();
  }
  chargementOuSauvegarde_ = false;
  Compare("Load", obtenue, levee);
  // The answer counts only when nothing was thrown, since charge keeps its initial false after an
  // exception.
  if (obtenue.empty() && charge != attendu) Fail("Load answered otherwise than the model says");
  if (!attendu && l.GetDerniereErreur().rfind(Sans(erreur), 0) != 0) Fail("Load reported another error");
}

void Monde::Sauve() {
  Gestionnaire& l = L();
  Sortie sortie;
  if (l.mode != 1) {
    Vide(l, etage_);
    sortie = SortieModele(etage_);
  }
  input_.Trace("Save");
  chargementOuSauvegarde_ = true;
  std::string texte, obtenue;
  try {
    texte = l.Save();
  } catch (const std::runtime_error& e) {
    obtenue = e.what();
  }
  chargementOuSauvegarde_ = false;
  Compare("Save", obtenue, sortie.levee);
  // A Save that threw as expected ends the check here; the second Load and Save are tried only
  // after one that returned.
  if (!obtenue.empty()) return;
  if (texte.empty() != !sortie.texte) Fail("Save gave a text where the model gives none, or none where it gives one");
  if (sortie.texte) VerifieSauvegarde(texte, etage_, l.drapeaux.creation, sortie.retrograde, requete_);
  // The run is over: the loader loads and saves again. That Load starts a
  // run of its own: what the host reads of the last error then is its outcome.
  l.SetModeException(0);
  if (l.mode == 2 || !requete_.coupe) {
    if (!l.Load(texte_)) Fail("a Load after the Save was refused");
    if (!l.GetDerniereErreur().empty()) Fail("a Load that loaded shows an earlier run's error");
  }
  l.Save();
}

// The transformer is registered after the settings, which decide whether it is hostile, and before
// the Load, which may call it. Steps stop at S or when the input runs out, and Sauve follows in
// both cases. The context is noted before the Load and must be the same after the last Save.
void Monde::Deroule() {
  const Transformateur transformateur(*this, false);
  Reglages();
  const Transformateur hostile(*this, hostile_);
  const intptr_t contexte = MappingXML::GetContext();
  Charge();
  while (input_.More()) {
    const int pas = input_.Step(kPasHote);
    if (pas < 0 || kPasHote[pas] == 'S') break;
    PasHote(kPasHote[pas]);
  }
  Sauve();
  if (MappingXML::GetContext() != contexte) Fail("the run left another manager as the context");
}

void Monde::PasHote(char pas) {
  Gestionnaire& l = L();
  switch (pas) {
    case 'x': {
      Gestionnaire& x = *gestionnaires_[input_.Number(3)];
      // A logic_error comes from the T step of a Mapping. ExecuteAutre and ExecuteUnique catch
      // only runtime_error, so it passes through them, skipping their later checks, and stops
      // here, where the session goes on.
      try {
        ExecuteAutre(x);
      } catch (const std::logic_error&) {
        input_.Trace("the adapter's exception reached the host");
      }
      break;
    }
    case 'o':
      try {
        ExecuteUnique();
      } catch (const std::logic_error&) {
        input_.Trace("the adapter's exception reached the host");
      }
      break;
    case 'C':
      l.drapeaux.creation = input_.Flag();
      l.SetModeCreation(l.drapeaux.creation);
      input_.Trace(std::string("loader creation ") + (l.drapeaux.creation ? "on" : "off"));
      break;
    case 'Q': {
      // The braces fix the order of the draws, severity first and then text. Function arguments
      // would leave it to the compiler, and the same input could then give another session.
      const Message m{kSeverites[input_.Number(4)], kTextes[input_.Number(6)]};
      l.AddError(m.texte, m.severite);
      l.file.push_back(m);
      input_.Trace("loader queues " + m.severite + " " + m.texte);
      break;
    }
    case 'i':
      l.drapeaux.idService = kIdsServiceEtapes[input_.Number(4)];
      l.SetIDServiceEnCours(l.drapeaux.idService);
      input_.Trace("loader service '" + l.drapeaux.idService + "'");
      break;
    default:
      break;
  }
}

// The expected modes are copied before the call because the steps of the Mapping read and change
// them while it runs. After a normal end the adapter's queue goes to the loaded run; after the
// kit's exception, or in mode 1, it stays in the model until a later step empties it.
void Monde::ExecuteAutre(Gestionnaire& x) {
  Gestionnaire& l = L();
  // The other adapter takes the loader's modes.
  x.exception = l.exception;
  x.drapeaux = l.drapeaux;
  x.mode = l.mode;
  input_.Trace("Execute(adapter)");
  Issue issue;
  std::string obtenue;
  const intptr_t contexte = MappingXML::GetContext();
  {
    const Appel appel(*this, etage_, &issue, true);
    try {
      l.Execute(x);
    } catch (const std::runtime_error& e) {
      obtenue = e.what();
    }
  }
  if (MappingXML::GetContext() != contexte) Fail("Execute(other) did not give the context back");
  if (issue.etat == Issue::PasAppele || issue.etat == Issue::EnCours) Fail("Execute(other) did not end its Mapping");
  std::string attendue;
  if (issue.etat == Issue::ExceptionKit) {
    const std::string texte = "Problème sur le mapping du flux xml : " + issue.info;
    if (Signale(etage_, texte)) attendue = texte;
    if (l.GetDerniereErreur() != texte) Fail("the adapter's exception was reported otherwise");
  } else if (l.mode != 1) {
    Vide(x, etage_);
  }
  Compare("Execute(other)", obtenue, attendue);
  // Compares the modes at the end of the run, after any change the Mapping made to them, so a mode
  // restored or lost by the library shows here.
  if (x.GetModeException() != x.exception || x.GetModeCreation() != x.drapeaux.creation ||
      x.GetModeMapping() != x.mode || x.GetIDServiceEnCours() != x.drapeaux.idService) {
    Fail("the other adapter's modes differ from the model's");
  }
}

// Works on a run of its own, leaving the loaded one alone. The expected throw is the first that
// applies: a refused load, then the kit's exception, then a failed output migration. Each stage is
// looked at only if the earlier ones threw nothing.
void Monde::ExecuteUnique() {
  Gestionnaire& l = L();
  Run run;
  std::string erreur, levee;
  bool charge = true;
  if (l.mode != 2) charge = ChargeModele(run, erreur);
  if (!charge && Signale(run, erreur)) levee = erreur;
  input_.Trace("one-shot Execute: " + (charge ? std::string("loads") : "refused: " + erreur));
  // However the run ends, no manager's relations go to its study afterwards.
  struct Fin {
    Monde& monde;
    Run& run;
    ~Fin() { monde.Oublie(run); }
  } fin{*this, run};
  Issue issue;
  std::string texte, obtenue;
  {
    // A refused load gets no slot, as no Mapping is expected then. The last argument is false
    // because this run does not occupy the loaded one.
    const Appel appel(*this, run, charge ? &issue : nullptr, false);
    try {
      texte = l.Execute();
    } catch (const std::runtime_error& e) {
      obtenue = e.what();
    }
  }
  if (levee.empty() && charge) {
    if (issue.etat == Issue::PasAppele || issue.etat == Issue::EnCours) Fail("Execute() did not end its Mapping");
    if (issue.etat == Issue::ExceptionKit) {
      // The wording differs from the one for an Execute on an adapter, "parsing" here and
      // "mapping" there, and the texts are compared whole.
      const std::string kit = "Problème sur le parsing du flux xml : " + issue.info;
      if (Signale(run, kit)) levee = kit;
    }
    if (levee.empty() && l.mode != 1) Vide(l, run);
  }
  Sortie sortie;
  // Also reached after a refused load that threw nothing: the model still expects an output from
  // it.
  if (levee.empty() && l.mode != 1) {
    sortie = SortieModele(run);
    levee = sortie.levee;
  }
  Compare("Execute()", obtenue, levee);
  if (obtenue.empty()) {
    if (texte.empty() != !sortie.texte) Fail("Execute() gave a text where the model gives none, or none where it gives one");
    if (sortie.texte) VerifieSauvegarde(texte, run, l.drapeaux.creation, sortie.retrograde, requete_);
  }
}

void Monde::SaveRefuse() {
  Gestionnaire& l = L();
  input_.Trace("Save (refused)");
  // The starting text shows whether Save really answered: a refusal that does not throw must
  // replace it with an empty text.
  std::string texte = "unchanged", obtenue;
  try {
    texte = l.Save();
  } catch (const std::runtime_error& e) {
    obtenue = e.what();
  }
  Compare("Save", obtenue, (l.exception & 2) != 0 ? kSauveRefuse : "");
  if (obtenue.empty() && !texte.empty()) Fail("a Save inside a run was not refused");
  if (l.GetDerniereErreur() != kSauveRefuse) Fail("a refused Save reported another error");
}

void Monde::LoadRefuse() {
  Gestionnaire& l = L();
  input_.Trace("Load (refused)");
  bool charge = false;
  std::string obtenue;
  try {
    charge = l.Load(texte_);
  } catch (const std::runtime_error& e) {
    obtenue = e.what();
  }
  Compare("Load", obtenue, (l.exception & 2) != 0 ? kChargeRefuse : "");
  if (charge) Fail("a Load inside a run was not refused");
  if (l.GetDerniereErreur() != kChargeRefuse) Fail("a refused Load reported another error");
}

void Monde::ExecuteRefuse(Gestionnaire& x) {
  Gestionnaire& l = L();
  input_.Trace("Execute(adapter) (refused)");
  std::string obtenue;
  {
    // No Mapping may run: no slot waits for one.
    const Appel appel(*this, etage_, nullptr, true);
    try {
      l.Execute(x);
    } catch (const std::runtime_error& e) {
      obtenue = e.what();
    }
  }
  Compare("Execute(other)", obtenue, (l.exception & 2) != 0 ? kExecuteRefuse : "");
  if (l.GetDerniereErreur() != kExecuteRefuse) Fail("a refused Execute reported another error");
}

// Called from inside a migration. During a host Load or Save an Execute must be refused; while a
// Mapping runs on the loaded run, as when it starts a one-shot Execute that migrates, Save and
// Load must be. The refusals catch their own runtime_error, so none goes back through the
// transformer.
void Monde::PendantMigration() {
  if (chargementOuSauvegarde_) ExecuteRefuse(*gestionnaires_[1]);
  if (EtageOccupe()) {
    SaveRefuse();
    LoadRefuse();
  }
}

// Clears both sides, the model's pointer and the study the library holds. Managers whose study
// belongs to another run keep it.
void Monde::Oublie(Run& run) {
  for (auto& g : gestionnaires_) {
    if (g->etudeRun != &run) continue;
    g->etudeRun = nullptr;
    g->Etude(nullptr);
  }
}

// Creates the output's study at the first call of a run and finds it again at later ones. The flag
// is kept in the run's model, which has to know that the element exists. Each element is attached
// to its parent before it is filled.
QMX_mapping::Cetude_type Monde::EtudeSortie(QMX_mapping::Cqmx_type& out, Run& run) {
  if (!run.out.etude) {
    QMX_mapping::Cetudes_type etudes;
    out.Addetudes(etudes);
    QMX_mapping::Cetude_type etude;
    etudes.Addetude(etude);
    etude.Addid(altova::CSchemaString("EC"));
    run.out.etude = true;
  }
  return out.Getetudes().GetetudeAt(0);
}

// Builds the path down to the compartments once per run, so that later compartments join the same
// list. Each level holds a single element, which is why index 0 finds it again.
QMX_mapping::CcompartimentsType Monde::Compartiments(QMX_mapping::Cqmx_type& out, Run& run) {
  QMX_mapping::Cetude_type etude = EtudeSortie(out, run);
  if (!run.out.chemin) {
    QMX_mapping::Cstocks_type stocks;
    etude.Addstocks(stocks);
    QMX_mapping::Cstock_type stock;
    stocks.Addstock(stock);
    stock.Addid(altova::CSchemaString("SC"));
    QMX_mapping::Cvaleur_stocksType valeurs;
    stock.Addvaleur_stocks(valeurs);
    QMX_mapping::Cvaleur_stock_type valeur;
    valeurs.Addvaleur_stock(valeur);
    QMX_mapping::CcompartimentsType compartiments;
    valeur.Addcompartiments(compartiments);
    run.out.chemin = true;
  }
  return etude.Getstocks().GetstockAt(0).Getvaleur_stocks().Getvaleur_stockAt(0).Getcompartiments();
}

void Monde::Script(Gestionnaire& g, QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type& out) {
  if (pile_.empty()) Fail("a Mapping ran outside any step");
  // Nested steps push and pop their own runs above this one, so the reference taken at the start
  // stays right for the whole Mapping.
  Run& run = *pile_.back();
  ++input_.depth;
  // Gives the depth back when a step throws as well as when the script ends.
  struct Retrait {
    session::Input& input;
    ~Retrait() { --input.depth; }
  } retrait{input_};
  while (true) {
    const int pas = input_.Step(kPasMapping);
    if (pas < 0 || kPasMapping[pas] == '.') return;
    Etape(g, run, in, out, kPasMapping[pas]);
  }
}

void Monde::Etape(Gestionnaire& g, Run& run, QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type& out, char pas) {
  Gestionnaire& l = L();
  switch (pas) {
    case 'q': {
      const Message m{kSeverites[input_.Number(4)], kTextes[input_.Number(6)]};
      input_.Trace("queues " + m.severite + " " + m.texte);
      g.AddError(m.texte, m.severite);
      g.file.push_back(m);
      break;
    }
    case 'c':
      g.drapeaux.creation = input_.Flag();
      input_.Trace(std::string("creation ") + (g.drapeaux.creation ? "on" : "off"));
      g.SetModeCreation(g.drapeaux.creation);
      break;
    case 'f':
      input_.Trace("service frame");
      g.EcrireServiceIsole(in, out);
      run.out.faits.push_back(CadreDe(run));
      break;
    case 'e': {
      const int quelle = input_.Number(3);
      // An input that gave no study has none to hand over, so the step is dropped before the model
      // or the manager changes.
      if (quelle == 1 && !run.in.etude) break;
      input_.Trace(quelle == 0 ? "no study" : quelle == 1 ? "the input's study" : "the output's study");
      g.etudeRun = quelle == 0 ? nullptr : &run;
      g.etudeSortie = quelle == 2;
      if (quelle == 0) {
        g.Etude(nullptr);
        break;
      }
      // The study is kept in the manager because Etude is given its address, which must outlast
      // this step and may be used by later relations.
      g.etude = quelle == 1 ? in.Getetudes().GetetudeAt(0) : EtudeSortie(out, run);
      g.Etude(&g.etude);
      break;
    }
    case 'm': {
      const char* code = kCodesCompartiment[input_.Number(4)];
      const Montant& montant = kMontants[input_.Number(6)];
      const Montant& cumul = kMontants[input_.Number(6)];
      input_.Trace(std::string("compartment ") + code + " " + montant.texte + " " + cumul.texte);
      QMX_mapping::CcompartimentsType compartiments = Compartiments(out, run);
      g.AddCompartiment(compartiments, code, montant.valeur, cumul.valeur);
      run.out.compartiments.push_back({code, montant.texte, cumul.texte});
      break;
    }
    case 'n': {
      input_.Trace("compartment of an infinite amount");
      QMX_mapping::CcompartimentsType compartiments = Compartiments(out, run);
      const double infini = input_.Flag() ? std::numeric_limits<double>::infinity() : std::nan("");
      // The refusal must be the range error. It is then rethrown, so the Mapping ends as with any
      // exception of the kit; the Fail below is reached only if the amount was accepted.
      try {
        g.AddCompartiment(compartiments, "EXO", 1.0, infini);
      } catch (const altova::CAltovaException& e) {
        if (e.GetInfo() != altova::messages::kOutOfRange) Fail("a non-finite amount was refused with another error");
        throw;
      }
      Fail("a non-finite amount was written");
    }
    case 'p': {
      if (!run.entreeChargee || !requete_.catalogue) break;
      const std::string id = kIdsProduitEtapes[input_.Number(4)];
      input_.Trace("product " + id);
      QMX_mapping::Ccatalogue_produits_type produits = in.Getreference().Getcatalogue().Getproduits();
      // Starting at -1 makes an amount the search leaves untouched visible in the comparison.
      double depots = -1, soldeMin = -1, versements = -1;
      g.RechercheProduit(produits, id, depots, soldeMin, versements);
      const Plafonds attendus = PlafondsAttendus(requete_, id);
      if (depots != attendus.depots || soldeMin != attendus.soldeMin || versements != attendus.versements) {
        Fail("RechercheProduit read other amounts than the catalogue holds");
      }
      break;
    }
    case 'r': {
      const std::string genre = kGenres[input_.Number(6)];
      const std::string id1 = kPersonnes[input_.Number(4)], id2 = kPersonnes[input_.Number(4)],
                        id3 = kPersonnes[input_.Number(4)];
      input_.Trace("relation " + genre + " " + id1 + " " + id2 + " " + id3);
      g.AjouteRelationQMX(genre, id1, id2, id3);
      // The library is called even without a study, but the model then records nothing. Otherwise
      // the relation goes to the study chosen by the last e step, which may belong to a run other
      // than the current one, and its number comes from a count kept per manager.
      if (g.etudeRun == nullptr) break;
      Arbre& arbre = g.etudeSortie ? g.etudeRun->out : g.etudeRun->in;
      arbre.relationsElement = true;
      arbre.relations.push_back(RelationOf(genre, id1, id2, id3, ++g.relations));
      break;
    }
    case 'v': {
      if (!run.entreeChargee) {
        // An input that did not load is an empty root, with the service
        // frames written into it since (outside creation mode).
        if (in.Hasetudes()) Fail("an empty input root holds a study");
        if (in.Hasservices() != !ExpectedLists(run.in).empty()) Fail("the empty input root's service frames differ");
        break;
      }
      input_.Trace("reads the input");
      QMX_mapping::Cetude_type etude = in.Getetudes().GetetudeAt(0);
      if (std::string(etude.Getid()) != "E1") Fail("the input's study has another id");
      // A missing list counts as zero. The numbers are compared before the loop, so that each
      // index is also valid in the request's own list.
      const size_t personnes = etude.Haspersonnes() ? etude.Getpersonnes().GetpersonneCount() : 0;
      if (personnes != requete_.personnes.size()) Fail("the input holds another number of persons");
      for (size_t i = 0; i < personnes; ++i) {
        QMX_mapping::Cpersonne_type p = etude.Getpersonnes().GetpersonneAt(static_cast<int>(i));
        if (p.Hasid() != run.idsVisibles) Fail("a person's id is read where the model says otherwise");
        if (p.Hasid() && std::string(p.Getid()) != requete_.personnes[i]) Fail("a person's id changed");
      }
      const size_t stocks = etude.Hasstocks() ? etude.Getstocks().GetstockCount() : 0;
      if (stocks != requete_.stocks.size()) Fail("the input holds another number of stocks");
      for (size_t i = 0; i < stocks; ++i) {
        QMX_mapping::Cstock_type s = etude.Getstocks().GetstockAt(static_cast<int>(i));
        if (s.Hasid() != run.idsVisibles) Fail("a stock's id is read where the model says otherwise");
        if (s.Hasid() && std::string(s.Getid()) != requete_.stocks[i]) Fail("a stock's id changed");
      }
      const size_t fluxs = etude.Hasfluxs() ? etude.Getfluxs().GetfluxCount() : 0;
      if (fluxs != requete_.fluxs.size()) Fail("the input holds another number of flows");
      break;
    }
    case 'S':
      if (EtageOccupe()) SaveRefuse();
      break;
    case 'L':
      if (EtageOccupe()) LoadRefuse();
      break;
    case 'x': {
      Gestionnaire& x = *gestionnaires_[input_.Number(3)];
      // Tested after the draw, so the step takes the same amount of input whether or not it runs.
      if (profondeur_ >= kProfondeurMax) break;
      ExecuteAutre(x);
      break;
    }
    case 'o':
      if (profondeur_ >= kProfondeurMax) break;
      ExecuteUnique();
      break;
    case 'C':
      l.drapeaux.creation = input_.Flag();
      input_.Trace(std::string("loader creation ") + (l.drapeaux.creation ? "on" : "off"));
      l.SetModeCreation(l.drapeaux.creation);
      break;
    case 'Q': {
      const Message m{kSeverites[input_.Number(4)], kTextes[input_.Number(6)]};
      input_.Trace("loader queues " + m.severite + " " + m.texte);
      l.AddError(m.texte, m.severite);
      l.file.push_back(m);
      break;
    }
    case 'T':
      input_.Trace("throws");
      // Not a runtime_error, so enclosing Mappings each record AutreException and pass it on up to
      // the host step.
      throw std::logic_error("adaptateur");
    case 'K':
      input_.Trace("throws the kit's exception");
      throw altova::CXmlException(0, altova::messages::kValidationError);
    default:
      break;
  }
}

}  // namespace fuzz::mapping
