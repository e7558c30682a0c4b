#include "mapping_request/file_mode.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "mapping_request/model.h"
#include "mapping_request/request.h"
#include "mapping_request/saved.h"
#include "qmxbridge/MappingXML.h"
#include "suite/file_size_limit.h"
#include "support/fuzz_target.h"

namespace fuzz::mapping {

namespace {

namespace fs = std::filesystem;

// What the path holds before the run.
enum class Sorte { Texte, CoupeParNul, EncodageRefuse, Ancienne, Vide, Absent, Dossier, Fifo, LectureSeule, DisquePlein };
constexpr int kSortes = 10;
const char* const kNomsSortes[] = {"the request", "a request cut by a NUL byte", "a request in a refused encoding",
                                   "a 2.1 request", "an empty file", "nothing", "a folder", "a FIFO",
                                   "the request in a file no one may write", "the request on a disk that fills up"};

// The message the adapter reports (ASCII: the fuzzing tree's texts are UTF-8).
const Message kTraite{"INF", "Lu"};

// An adapter that reports that it ran.
class Traitant : public MappingXML {
 public:
  explicit Traitant(const std::string& path) : MappingXML(path.c_str()) {}
  void Mapping(QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&) override {
    ++appels;
    AddError(kTraite.texte, kTraite.severite);
  }
  int appels = 0;
};

// A folder of its own for one run, removed with what it holds.
class Dossier {
 public:
  Dossier() {
    std::string modele = (fs::temp_directory_path() / "fuzz_mapping_XXXXXX").string();
    if (::mkdtemp(modele.data()) == nullptr) Fail("no temporary folder");
    chemin_ = modele;
  }
  ~Dossier() {
    std::error_code ignored;
    fs::remove_all(chemin_, ignored);
  }
  Dossier(const Dossier&) = delete;
  Dossier& operator=(const Dossier&) = delete;
  std::string operator/(const std::string& nom) const { return chemin_ + "/" + nom; }
  const std::string& chemin() const { return chemin_; }

 private:
  std::string chemin_;
};

std::string Lire(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each name of the folder with what it is: a link and what it names, a
// folder, a FIFO, a file with its permission bits and its bytes.
std::map<std::string, std::string> Contenu(const Dossier& dossier) {
  std::map<std::string, std::string> contenu;
  for (const auto& entree : fs::directory_iterator(dossier.chemin())) {
    const std::string path = entree.path().string();
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) Fail("a name of the folder cannot be looked at");
    std::string& quoi = contenu[entree.path().filename().string()];
    if (S_ISLNK(info.st_mode)) {
      quoi = "link to " + fs::read_symlink(entree.path()).string();
    } else if (S_ISDIR(info.st_mode)) {
      quoi = "folder";
    } else if (S_ISFIFO(info.st_mode)) {
      quoi = "fifo";
    } else {
      quoi = "file " + std::to_string(info.st_mode & 07777) + " " + Lire(path);
    }
  }
  return contenu;
}

// What the request text is made into for each kind of file.
std::string Contenu(Sorte sorte, const Requete& requete) {
  std::string texte = requete.Texte();
  switch (sorte) {
    case Sorte::CoupeParNul: {
      // Where a cut request stops: after the root's start tag.
      const size_t racine = texte.find("<qmx");
      texte[racine + (texte.size() - racine) / 2 + 20] = '\0';
      break;
    }
    case Sorte::EncodageRefuse: texte.replace(texte.find("ISO-8859-1"), 10, "UTF-7"); break;
    case Sorte::Vide: texte.clear(); break;
    default: break;
  }
  return texte;
}

}  // namespace

namespace {

// The settings of one run of the manager.
struct Reglage {
  Sorte sorte = Sorte::Texte;
  int mode = 0;
  int32_t exception = 0;
  bool etage = false;
};

// Puts in place what the path holds before a run, replacing what an earlier
// run left there.
void Prepare(const std::string& cible, Sorte sorte, const Requete& requete) {
  std::error_code ignored;
  fs::remove_all(cible, ignored);
  switch (sorte) {
    case Sorte::Absent: break;
    case Sorte::Dossier:
      if (::mkdir(cible.c_str(), 0700) != 0) Fail("no folder made");
      break;
    case Sorte::Fifo:
      if (::mkfifo(cible.c_str(), 0600) != 0) Fail("no FIFO made");
      break;
    default:
      std::ofstream(cible, std::ios::binary) << Contenu(sorte, requete);
      if (::chmod(cible.c_str(), sorte == Sorte::LectureSeule ? 0444 : 0640) != 0) Fail("the request's bits cannot be set");
  }
}

// One run of `t` over the path, checked against the model.
// `file` is the model of the manager's queue, from one run to the next.
void UneExecution(session::Input& input, Traitant& t, const Dossier& dossier, const std::string& cible,
                  const Requete& requeteEcrite, const Reglage& r, bool creation, bool migration,
                  std::vector<Message>& file) {
  Requete requete = requeteEcrite;
  const Sorte sorte = r.sorte;
  if (sorte == Sorte::Ancienne) requete.version = "2.1";
  if (sorte == Sorte::CoupeParNul) requete.coupe = false;
  const int mode = r.mode;
  const int32_t exception = r.exception;
  const bool etage = r.etage;
  input.Trace(std::string("file mode: ") + kNomsSortes[static_cast<int>(sorte)] + ", request " + requete.version +
              (requete.coupe ? " cut short" : "") + "; mode " + std::to_string(mode) + (creation ? " creation" : "") +
              ", exceptions " + std::to_string(exception) + (migration ? ", migrated in" : "") +
              (etage ? ", Load and Save" : ", Execute"));
  Prepare(cible, sorte, requete);
  const std::map<std::string, std::string> avant = Contenu(dossier);

  // The model: what the load sees, what the run reports, and whether the
  // response replaces what the path names.
  const bool fichier = sorte != Sorte::Absent && sorte != Sorte::Dossier && sorte != Sorte::Fifo;
  Lecture lu;
  lu.present = sorte != Sorte::Absent;
  lu.lisible = sorte != Sorte::Dossier && sorte != Sorte::Fifo;
  lu.version = fichier && sorte != Sorte::Vide ? requete.version : "";
  lu.entier = (sorte == Sorte::Texte || sorte == Sorte::Ancienne || sorte == Sorte::LectureSeule ||
               sorte == Sorte::DisquePlein) &&
              !requete.coupe;
  Run run;
  const Drapeaux drapeaux{creation, ""};
  std::string erreur;
  bool charge = true;
  if (mode != 2) charge = LoadModel(requete, lu, migration, creation, run, erreur);
  const bool leve = !charge && (exception & 2) != 0;
  if (!charge && (exception & 4) != 0 && mode != 1) Rapporte(drapeaux, {"ERR", erreur}, run);
  const int appels = !etage && charge ? 1 : 0;
  // The adapter's message waits in the manager's queue for a flush: after
  // the adapter in a one-shot run that loaded (output only: always), and in
  // every Save; never in input-only mode, where it waits for a later run.
  if (appels == 1) file.push_back(kTraite);
  if (etage ? mode != 1 : mode == 2 || (mode == 0 && charge)) {
    for (const Message& m : file) Rapporte(drapeaux, m, run);
    file.clear();
  }
  // What the path holds that nothing may replace: anything the load could
  // not read but an empty file.
  const bool garde = lu.present && sorte != Sorte::Vide;
  // The save step runs (outside input-only mode, in a staged run or when the
  // load did not throw); it keeps a request the load could not read.
  const bool atteinte = mode != 1 && (etage || !leve);
  const bool gardee = atteinte && mode == 0 && !charge && garde;
  const bool sauve = atteinte && !gardee;
  const bool enregistrable = sorte != Sorte::Dossier && sorte != Sorte::Fifo && sorte != Sorte::LectureSeule &&
                             sorte != Sorte::DisquePlein;
  const bool ecrit = sauve && enregistrable;
  std::string erreurSauvegarde;
  if (sauve && !enregistrable) erreurSauvegarde = "Impossible d'enregistrer le flux : ";
  // Where the response, which bit 4 made the channel of the run's errors, is
  // not in the file, the failure is thrown as bit 2 throws it.
  std::string leveeSauvegardeAttendue;
  if (gardee && (exception & 4) != 0) leveeSauvegardeAttendue = erreur;
  if (!erreurSauvegarde.empty() && (exception & 6) != 0) leveeSauvegardeAttendue = erreurSauvegarde;

  t.appels = 0;
  t.SetModeMapping(static_cast<MappingXML::tModeMapping>(mode));
  t.SetModeException(exception);
  std::string texte = "untouched";
  std::string leveeChargement, leveeSauvegarde;
  {
    const suite::test::FileSizeLimit disque(64, sorte == Sorte::DisquePlein);
    if (etage) {
      bool lu2 = false;
      try {
        lu2 = t.Load("<ignoree/>");
      } catch (const std::runtime_error& e) {
        leveeChargement = e.what();
      }
      if (leveeChargement.empty() && lu2 != charge) Fail("Load answered otherwise than the model says");
      try {
        texte = t.Save();
      } catch (const std::runtime_error& e) {
        leveeSauvegarde = e.what();
      }
    } else {
      try {
        texte = t.Execute();
      } catch (const std::runtime_error& e) {
        (leve ? leveeChargement : leveeSauvegarde) = e.what();
      }
    }
  }

  if (leveeChargement != (leve ? erreur : "")) Fail("the load threw otherwise than the model says");
  const bool parDebut = !erreurSauvegarde.empty();  // the kit's cause follows the text
  if (parDebut ? leveeSauvegarde.rfind(leveeSauvegardeAttendue, 0) != 0 || leveeSauvegarde.empty() != leveeSauvegardeAttendue.empty()
               : leveeSauvegarde != leveeSauvegardeAttendue) {
    input.Trace("the save threw '" + leveeSauvegarde + "', the model says '" + leveeSauvegardeAttendue + "'");
    Fail("the save threw otherwise than the model says");
  }
  if (t.appels != appels) Fail("the adapter ran otherwise than the model says");
  if (!leve && leveeSauvegarde.empty() && !texte.empty()) Fail("a run in file mode answered a text");
  // The last error tells this run's outcome, whatever the runs before it.
  const std::string attendue = !erreurSauvegarde.empty() ? erreurSauvegarde : erreur;
  if (!attendue.empty() && t.GetDerniereErreur().rfind(attendue.substr(0, attendue.size() - 1), 0) != 0) {
    Fail("the run reported another error");
  }
  if (attendue.empty() && !t.GetDerniereErreur().empty()) {
    input.Trace("the last error: " + t.GetDerniereErreur());
    Fail("a run the model says went well reported an error");
  }

  std::map<std::string, std::string> apres = Contenu(dossier);
  if (!ecrit) {
    if (apres != avant) Fail("the path changed where the model says nothing is written: a request that could not be read was written over");
    return;
  }
  // The response replaced the file the path names (or made it), and nothing
  // else changed.
  if (apres.count("requete.xml") == 0 || apres["requete.xml"].rfind("file ", 0) != 0) Fail("no response was written");
  std::map<std::string, std::string> reste = apres;
  reste.erase("requete.xml");
  std::map<std::string, std::string> resteAvant = avant;
  resteAvant.erase("requete.xml");
  if (reste != resteAvant) Fail("the run changed another name of the folder");
  // A file replaced keeps its permission bits.
  if (avant.count("requete.xml") != 0 && apres["requete.xml"].rfind("file 416 ", 0) != 0) {
    Fail("the replaced request lost its permission bits");
  }
  VerifieSauvegarde(Lire(cible), run, creation, false, requete);
}

}  // namespace

void RunFileMode(session::Input& input) {
  const Requete requete = LireRequete(input);
  Reglage r;
  r.sorte = static_cast<Sorte>(input.Number(kSortes));
  const bool lien = input.Flag();
  r.mode = input.Number(3);
  const bool creation = input.Flag();
  r.exception = 2 * input.Number(4);
  const bool migration = input.Flag();
  r.etage = input.Flag();

  Dossier dossier;
  const std::string cible = dossier / "requete.xml";
  const std::string chemin = lien ? dossier / "lien.xml" : cible;
  if (lien && ::symlink("requete.xml", chemin.c_str()) != 0) Fail("no link made");
  if (lien) input.Trace("through a link");

  // One manager for every run: the last error it shows tells each run's
  // outcome.
  Traitant t(chemin);
  t.SetModeString(false);
  t.SetModeCreation(creation);
  t.SetActiveTransformIn(migration);
  std::vector<Message> file;
  while (true) {
    UneExecution(input, t, dossier, cible, requete, r, creation, migration, file);
    if (!input.More() || input.Step("n") < 0) break;
    r.sorte = static_cast<Sorte>(input.Number(kSortes));
    r.mode = input.Number(3);
    r.exception = 2 * input.Number(4);
    r.etage = input.Flag();
  }
}

}  // namespace fuzz::mapping
