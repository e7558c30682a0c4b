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

#include "mapping_request/model.h"
#include "mapping_request/request.h"
#include "mapping_request/saved.h"
#include "qmxbridge/MappingXML.h"
#include "support/fuzz_target.h"

namespace fuzz::mapping {

namespace {

namespace fs = std::filesystem;

// What the path holds before the run.
enum class Sorte { Texte, CoupeParNul, EncodageRefuse, Ancienne, Vide, Absent, Dossier, Fifo };
constexpr int kSortes = 8;
const char* const kNomsSortes[] = {"the request", "a request cut by a NUL byte", "a request in a refused encoding",
                                   "a 2.1 request", "an empty file", "nothing", "a folder", "a FIFO"};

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

void RunFileMode(session::Input& input) {
  Requete requete = LireRequete(input);
  const auto sorte = static_cast<Sorte>(input.Number(kSortes));
  if (sorte == Sorte::Ancienne) requete.version = "2.1";
  if (sorte == Sorte::CoupeParNul) requete.coupe = false;
  const bool lien = input.Flag();
  const int mode = input.Number(3);
  const bool creation = input.Flag();
  const int32_t exception = 2 * input.Number(4);
  const bool migration = input.Flag();
  const bool etage = input.Flag();
  input.Trace(std::string("file mode: ") + kNomsSortes[static_cast<int>(sorte)] + (lien ? " through a link" : "") +
              ", request " + requete.version + (requete.coupe ? " cut short" : "") + "; mode " +
              std::to_string(mode) + (creation ? " creation" : "") + ", exceptions " + std::to_string(exception) +
              (migration ? ", migrated in" : "") + (etage ? ", Load and Save" : ", Execute"));

  Dossier dossier;
  const std::string cible = dossier / "requete.xml";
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
      if (::chmod(cible.c_str(), 0640) != 0) Fail("the request's bits cannot be set");
  }
  const std::string chemin = lien ? dossier / "lien.xml" : cible;
  if (lien && ::symlink("requete.xml", chemin.c_str()) != 0) Fail("no link made");
  const std::map<std::string, std::string> avant = Contenu(dossier);

  // The model: what the load sees, what the run reports, and whether the
  // response replaces what the path names.
  const bool fichier = sorte != Sorte::Absent && sorte != Sorte::Dossier && sorte != Sorte::Fifo;
  Lecture lu;
  lu.present = sorte != Sorte::Absent;
  lu.version = fichier && sorte != Sorte::Vide ? requete.version : "";
  lu.entier = (sorte == Sorte::Texte || sorte == Sorte::Ancienne) && !requete.coupe;
  Run run;
  const Drapeaux drapeaux{creation, ""};
  std::string erreur;
  bool charge = true;
  if (mode != 2) charge = LoadModel(requete, lu, migration, creation, run, erreur);
  const bool leve = !charge && (exception & 2) != 0;
  if (!charge && (exception & 4) != 0 && mode != 1) Rapporte(drapeaux, {"ERR", erreur}, run);
  const int appels = !etage && charge ? 1 : 0;
  if (appels == 1 && mode != 1) Rapporte(drapeaux, kTraite, run);
  // What the path holds that nothing may replace: anything the load could
  // not read but an empty file.
  const bool garde = lu.present && sorte != Sorte::Vide;
  const bool sauve = mode == 2 || (mode == 0 && (charge || !garde) && (etage || !leve));
  const bool enregistrable = sorte != Sorte::Dossier && sorte != Sorte::Fifo;
  const bool ecrit = sauve && enregistrable;
  std::string erreurSauvegarde;
  if (sauve && !enregistrable) erreurSauvegarde = "Impossible d'enregistrer le flux : ";

  Traitant t(chemin);
  t.SetModeString(false);
  t.SetModeMapping(static_cast<MappingXML::tModeMapping>(mode));
  t.SetModeCreation(creation);
  t.SetModeException(exception);
  t.SetActiveTransformIn(migration);
  std::string texte = "untouched";
  std::string leveeChargement, leveeSauvegarde;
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

  if (leveeChargement != (leve ? erreur : "")) Fail("the load threw otherwise than the model says");
  const bool leveSauvegarde = !erreurSauvegarde.empty() && (exception & 2) != 0;
  if (leveeSauvegarde.rfind(leveSauvegarde ? erreurSauvegarde : "", 0) != 0 ||
      leveeSauvegarde.empty() == leveSauvegarde) {
    Fail("the save threw otherwise than the model says");
  }
  if (t.appels != appels) Fail("the adapter ran otherwise than the model says");
  if (!leve && !leveSauvegarde && !texte.empty()) Fail("a run in file mode answered a text");
  const std::string attendue = !erreurSauvegarde.empty() ? erreurSauvegarde : erreur;
  if (!attendue.empty() && t.GetDerniereErreur().rfind(attendue.substr(0, attendue.size() - 1), 0) != 0) {
    Fail("the run reported another error");
  }
  if (attendue.empty() && !t.GetDerniereErreur().empty()) Fail("a run the model says went well reported an error");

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

}  // namespace fuzz::mapping
