// Each rule says in words what the exchange does with a value: where a value
// does not come back as it was, this is the only place that says so.
#include "exchange_regles.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace fuzz::exchange {

namespace {

const std::vector<Etat>& Liste(const Etat& etat, const std::string& nom) {
  static const std::vector<Etat> kAucune;
  const auto trouvee = etat.listes.find(nom);
  return trouvee != etat.listes.end() ? trouvee->second : kAucune;
}

const std::string& Valeur(const Etat& etat, const std::string& nom) {
  static const std::string kAucune;
  const auto trouvee = etat.valeurs.find(nom);
  return trouvee != etat.valeurs.end() ? trouvee->second : kAucune;
}

double Double(const std::string& texte) {
  double valeur = 0;
  std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  return valeur;
}

bool Fini(const std::string& texte) { return std::isfinite(Double(texte)); }

// The study writes its rate of change with two decimals.
std::string DeuxDecimales(const std::string& texte) {
  char ecrit[400];
  const auto fin = std::to_chars(ecrit, ecrit + sizeof ecrit, Double(texte), std::chars_format::fixed, 2).ptr;
  double lu = 0;
  std::from_chars(ecrit, fin, lu);
  return TexteDouble(lu);
}

// The number of the letter a name designates under `prefixe`, 0 for a name
// that is no letter there.
int16_t NumeroLettre(const std::string& nom, const std::string& prefixe) {
  if (nom.compare(0, prefixe.size() + 1, prefixe + "L") != 0) return 0;
  int16_t numero = 0;
  const char* debut = nom.data() + prefixe.size() + 1;
  const auto lu = std::from_chars(debut, nom.data() + nom.size(), numero);
  return lu.ec == std::errc() && lu.ptr == nom.data() + nom.size() ? numero : 0;
}

struct LettresPortees {
  bool une = false;         // one letter at least is carried
  bool uneNonVide = false;  // and one of them with a value
};

// A form's letters are written by the generic letter-list writer: a letter
// of the list the section writes that the form's dictionary names (the
// model's tables say which), and only when it has a value, unless setting 49
// asks for the empty ones too.
LettresPortees PorteLettres(const Etat& source, Etat& cible, const std::string& prefixe, Sorte sorte, bool vides) {
  LettresPortees lettres;
  for (const auto& [nom, valeur] : source.valeurs) {
    const int16_t numero = NumeroLettre(nom, prefixe);
    const Lettre* lettre = numero != 0 ? LettreDe(sorte, numero) : nullptr;
    if (lettre == nullptr || !lettre->portee || (valeur.empty() && !vides)) continue;
    cible.valeurs[nom] = Xml(valeur);
    lettres.une = true;
    lettres.uneNonVide = lettres.uneNonVide || !valeur.empty();
  }
  return lettres;
}

// The items of a list of letters that come back: a reader passes over an
// item whose `base` holds no letter (with `etrangeres`, every `base` holds
// one); `avecValeur`: also over an item none of whose letters has a value
// (the investments of a 2042, which are empty).
std::vector<Etat> PorteItems(const std::vector<Etat>& items, Sorte sorte, const Lecture& lecture,
                             bool avecValeur = false) {
  std::vector<Etat> portes;
  for (const Etat& item : items) {
    Etat porte;
    const LettresPortees lettres = PorteLettres(item, porte, "", sorte, lecture.lettresVides);
    if (avecValeur ? lettres.uneNonVide : lettres.une || lecture.etrangeres) portes.push_back(porte);
  }
  return portes;
}

void PorteTextes(const Etat& source, Etat& cible, std::initializer_list<const char*> noms) {
  for (const char* nom : noms) {
    const auto trouvee = source.valeurs.find(nom);
    if (trouvee != source.valeurs.end()) cible.valeurs[nom] = Xml(trouvee->second);
  }
}

void PorteTels(const Etat& source, Etat& cible, std::initializer_list<const char*> noms) {
  for (const char* nom : noms) {
    const auto trouvee = source.valeurs.find(nom);
    if (trouvee != source.valeurs.end()) cible.valeurs[nom] = trouvee->second;
  }
}

void PorteNotes(const Etat& source, Etat& cible, const std::string& nom) {
  std::vector<Etat>& notes = cible.listes[nom];
  for (const Etat& note : Liste(source, nom)) {
    Etat& portee = notes.emplace_back();
    PorteTextes(note, portee, {"titre", "corps"});
  }
}

// The client and the study travel in a whole-study text only.
void PorteClientEtEtude(const Etat& e, Etat& p) {
  PorteTextes(e, p,
              {"client.nom", "client.prenom", "client.adresse", "client.codePostal", "client.ville", "client.telPers",
               "client.telProf", "client.fax", "client.telMobile", "client.email", "etude.descriptif",
               "etude.information", "etude.dtCreation", "etude.hrCreation", "etude.dtMaj", "etude.hrMaj",
               "etude.vCreation", "etude.vModification", "etude.referenceDossier", "etude.guid", "etude.type",
               "etude.nomFichierComp", "etude.id"});
  PorteTels(e, p,
            {"client.civilite", "client.jourNaissance", "client.moisNaissance", "client.anneeNaissance",
             "etude.anneeBase", "etude.anneeFiscale", "etude.devise"});
  // Reading VModification sets both version fields.
  p.valeurs["etude.vModification2"] = Xml(Valeur(e, "etude.vModification"));
  // TauxEvolutionIR is written with two decimals.
  p.valeurs["etude.taux"] = DeuxDecimales(Valeur(e, "etude.taux"));
  // Passwords up to 24 characters go through whole; the letter carries no
  // more of a longer one.
  p.valeurs["etude.motDePasse"] = Xml(Valeur(e, "etude.motDePasse").substr(0, 24));
}

void PorteConseils(const Etat& e, Etat& p, bool vides) {
  // The three advice letter lists are named with the 2042 dictionary: a
  // letter it does not name is never written.
  PorteLettres(e, p, "perp.", Sorte::Perp, vides);
  PorteLettres(e, p, "madelin.", Sorte::Madelin, vides);
  PorteLettres(e, p, "valmob.", Sorte::ValMob, vides);
  // The payment and advice values travel whole, doubles included.
  for (const auto& [nom, valeur] : e.valeurs) {
    const bool paiementOuConseil = nom.rfind("paiement.", 0) == 0 || nom.rfind("conseil.", 0) == 0;
    if (paiementOuConseil && p.valeurs.count(nom) == 0) p.valeurs[nom] = valeur;
  }
}

// The study complement carries the code (as its low 16 bits), the wealth-tax
// switch and adjustment, and the switches and adjustment of the first two
// households only (PorteFoyer).
void PorteComplement(const Etat& e, Etat& p) {
  p.valeurs["complement.code"] = std::to_string(static_cast<int16_t>(std::stol(Valeur(e, "complement.code"))));
  PorteTels(e, p, {"complement.2725", "complement.ajustISF"});
}

void Porte2042(const Etat& f, Etat& p, const Lecture& lecture) {
  PorteTextes(f, p, {"2042.guid"});
  PorteLettres(f, p, "2042.", Sorte::Formulaire2042, lecture.lettresVides);
  p.listes["2042.frais"] = PorteItems(Liste(f, "2042.frais"), Sorte::Frais, lecture);
  p.listes["2042.pch"] = PorteItems(Liste(f, "2042.pch"), Sorte::PersonneCharge, lecture);
  p.listes["2042.revdiff"] = PorteItems(Liste(f, "2042.revdiff"), Sorte::RevenuDiffere, lecture);
  // Housing and business investments whose letters leave the object empty
  // are dropped on reading.
  p.listes["2042.invlog"] = PorteItems(Liste(f, "2042.invlog"), Sorte::InvLogement, lecture, true);
  p.listes["2042.invent"] = PorteItems(Liste(f, "2042.invent"), Sorte::InvEntreprise, lecture, true);
  // IFU items and property records always have their amounts' letters.
  std::vector<Etat>& ifus = p.listes["2042.ifu"];
  for (const Etat& ifu : Liste(f, "2042.ifu")) {
    Etat& porte = ifus.emplace_back(ifu);
    porte.valeurs["etablissement"] = Xml(Valeur(ifu, "etablissement"));
  }
  p.listes["2042.prop"] = Liste(f, "2042.prop");
}

void Porte2044(const Etat& f, Etat& p, const Lecture& lecture) {
  PorteTextes(f, p, {"2044.guid"});
  PorteLettres(f, p, "2044.", Sorte::Formulaire2044, lecture.lettresVides);
  std::vector<Etat>& biens = p.listes["2044.proprietes"];
  for (const Etat& bien : Liste(f, "2044.proprietes")) {
    Etat porte;
    const LettresPortees lettres = PorteLettres(bien, porte, "", Sorte::Element2044, lecture.lettresVides);
    porte.listes["emprunts"] = PorteItems(Liste(bien, "emprunts"), Sorte::Element2044, lecture);
    porte.listes["travaux"] = PorteItems(Liste(bien, "travaux"), Sorte::Element2044, lecture);
    // A property that brings back no letter, no loan and no works is dropped.
    if (lettres.une || lecture.etrangeres || !porte.listes["emprunts"].empty() || !porte.listes["travaux"].empty()) {
      biens.push_back(porte);
    }
  }
}

void Porte2047(const Etat& f, Etat& p, bool vides) {
  PorteTextes(f, p, {"2047.guid"});
  PorteLettres(f, p, "2047.", Sorte::Formulaire2047, vides);
  for (const char* nom : {"2047.credit", "2047.taux", "2047.vm"}) {
    std::vector<Etat>& revenus = p.listes[nom];
    for (const Etat& revenu : Liste(f, nom)) {
      // An income with a tax credit whose foreign income amount reads back
      // as 0.0 is not appended.
      if (std::string(nom) == "2047.credit" && Double(Valeur(revenu, "montant")) == 0.0) continue;
      Etat& porte = revenus.emplace_back(revenu);
      porte.valeurs["libelle"] = Xml(Valeur(revenu, "libelle"));
      porte.valeurs["pays"] = Xml(Valeur(revenu, "pays"));
    }
  }
}

constexpr const char* kListes2074[] = {"2074.titre_intermediaire", "2074.titre_indirect", "2074.titre_direct",
                                       "2074.pea", "2074.part_fcimt"};

void Porte2074(const Etat& f, Etat& p, const Lecture& lecture) {
  PorteTextes(f, p, {"2074.guid"});
  PorteLettres(f, p, "2074.", Sorte::Formulaire2074, lecture.lettresVides);
  for (const char* nom : kListes2074) p.listes[nom] = PorteItems(Liste(f, nom), Sorte::Cession, lecture);
}

// A household of the text, the `indice`-th.
Etat PorteFoyer(const Etat& f, size_t indice, const Lecture& lecture) {
  Etat p;
  PorteTextes(f, p, {"guid"});
  PorteTels(f, p, {"debut", "fin"});
  std::vector<Etat>& personnes = p.listes["personnes"];
  for (const Etat& personne : Liste(f, "personnes")) personnes.emplace_back().valeurs["v"] = Xml(Valeur(personne, "v"));
  // The study complement carries the switches and the adjustment of the
  // first household, and of the second when the study has two or more.
  if (indice < 2) PorteTels(f, p, {"etatCivilAuto", "2042Auto", "2044Auto", "ajustementIR"});
  Porte2042(f, p, lecture);
  Porte2044(f, p, lecture);
  Porte2047(f, p, lecture.lettresVides);
  // A 2074 declaration in a file of an earlier year is not read.
  if (AnneeCourante(lecture.version)) Porte2074(f, p, lecture);
  // The declaration's id becomes the GUID of both shields.
  p.valeurs["bn.guid"] = p.valeurs["bn1.guid"] = Xml(Valeur(f, "bn.guid"));
  PorteLettres(f, p, "bn.", Sorte::Bouclier, lecture.lettresVides);
  PorteLettres(f, p, "bn1.", Sorte::Bouclier, lecture.lettresVides);
  // Households past the second keep their forms' notes (2042, 2044, 2047,
  // 2074) in slots of their own.
  if (indice >= 2) {
    for (int slot = 0; slot < 4; ++slot) {
      if (slot == 3 && !AnneeCourante(lecture.version)) continue;
      PorteNotes(f, p, "notes." + std::to_string(slot));
    }
  }
  return p;
}

// The letters an annex element's text carries (empty when none is).
Etat ElementEcrit(const Etat& element, bool vides) {
  Etat ecrit;
  PorteLettres(element, ecrit, "", Sorte::Element2725, vides);
  return ecrit;
}

void Porte2725(const Etat& e, Etat& p, const Lecture& lecture) {
  const bool vides = lecture.lettresVides;
  PorteTextes(e, p, {"2725.guid"});
  PorteLettres(e, p, "2725.", Sorte::Formulaire2725, vides);
  PorteLettres(e, p, "2725.revenus.", Sorte::Element2725, vides);
  // An `annexe` whose `base` holds no letter adds no element. With letters
  // no dictionary knows, every annex written (those with elements, and
  // annex 4) ends with one more entry that holds only such letters: a blank
  // element, or a blank tax.
  for (const char* nom : {"2725.annexe1", "2725.annexe2", "2725.annexe3", "2725.annexe32", "2725.etranger"}) {
    p.listes[nom] = PorteItems(Liste(e, nom), Sorte::Element2725, lecture);
    if (lecture.etrangeres && !Liste(e, nom).empty()) p.listes[nom].emplace_back();
  }
  // Annex 4 comes back as it is written, element for element, those without
  // letters included; an emptied annex 4 comes back empty.
  std::vector<Etat>& annexe4 = p.listes["2725.annexe4"];
  for (const Etat& element : Liste(e, "2725.annexe4")) annexe4.push_back(ElementEcrit(element, vides));
  if (lecture.etrangeres) annexe4.emplace_back();
  // A tax takes the place of the tax at its position; one without letters
  // changes no tax, but counts for the position of those after it.
  std::vector<Etat>& impots = p.listes["2725.impots"];
  for (const Etat& impot : Liste(e, "2725.impots")) {
    Etat ecrit = ElementEcrit(impot, vides);
    if (ecrit.valeurs.empty() && !lecture.etrangeres) ecrit.valeurs[kSansLettres] = "1";
    impots.push_back(ecrit);
  }
  if (lecture.etrangeres && !impots.empty()) impots.emplace_back();
  PorteNotes(e, p, "notes.4");
}

void Porte2035(const Etat& e, Etat& p, const Lecture& lecture) {
  PorteTextes(e, p, {"2035.guid"});
  PorteLettres(e, p, "2035.", Sorte::Formulaire2035, lecture.lettresVides);
  for (const auto& [nom, items] : e.listes) {
    if (nom.rfind("2035.", 0) == 0) p.listes[nom] = PorteItems(items, Sorte::Formulaire2035, lecture);
  }
}

// An item of form 2072 whose `base` holds no letter is kept only when one of
// its nested lists brings an item back.
std::vector<Etat> Porte2072Items(const std::vector<Etat>& items, const Lecture& lecture,
                                 std::initializer_list<const char*> imbriquees) {
  std::vector<Etat> portes;
  for (const Etat& item : items) {
    Etat porte;
    bool quelqueChose =
        PorteLettres(item, porte, "", Sorte::Formulaire2072, lecture.lettresVides).une || lecture.etrangeres;
    for (const char* nom : imbriquees) {
      std::vector<Etat>& liste = porte.listes[nom];
      if (std::string(nom) == "jouissances") {
        // A free-use entry without both its codes is not written.
        for (const Etat& jouissance : Liste(item, nom)) {
          if (Valeur(jouissance, "codePropriete").empty() || Valeur(jouissance, "codeAssocie").empty()) continue;
          Etat& portee = liste.emplace_back();
          PorteTextes(jouissance, portee, {"codePropriete", "codeAssocie"});
        }
      } else {
        liste = PorteItems(Liste(item, nom), Sorte::Formulaire2072, lecture);
      }
      quelqueChose = quelqueChose || !liste.empty();
    }
    if (quelqueChose) portes.push_back(porte);
  }
  return portes;
}

void Porte2072(const Etat& e, Etat& p, const Lecture& lecture) {
  PorteTextes(e, p, {"2072.guid"});
  PorteLettres(e, p, "2072.", Sorte::Formulaire2072, lecture.lettresVides);
  p.listes["2072.associes"] =
      Porte2072Items(Liste(e, "2072.associes"), lecture, {"quoteParts", "repartitions", "jouissances"});
  p.listes["2072.proprietes"] =
      Porte2072Items(Liste(e, "2072.proprietes"), lecture, {"locataires", "beneficiaires", "composants"});
  p.listes["2072.cessions"] = Porte2072Items(Liste(e, "2072.cessions"), lecture, {});
  p.listes["2072.cessionParts"] = Porte2072Items(Liste(e, "2072.cessionParts"), lecture, {});
  PorteNotes(e, p, "notes.5");
}


// The first value of `noms` in `etat` that no letter carries as a number.
std::string NonFini(const Etat& etat, const std::string& lieu, std::initializer_list<std::string> noms) {
  for (const std::string& nom : noms) {
    const auto trouvee = etat.valeurs.find(nom);
    if (trouvee != etat.valeurs.end() && !Fini(trouvee->second)) return lieu + nom + " (" + trouvee->second + ")";
  }
  return std::string();
}

}  // namespace

std::string RefusDuRedacteur(const Etat& e, const Lecture& lecture) {
  // The binding's doubles and the letters read as numbers carry no infinity
  // or NaN: the writer refuses them.
  std::string raison = NonFini(e, "", {"paiement.ImpotPrec", "paiement.Impot", "paiement.ImpotEstiDGI",
                                       "conseil.TauxFin1", "conseil.TauxFin2", "complement.ajustISF"});
  if (raison.empty() && lecture.etudeComplete) raison = NonFini(e, "", {"etude.taux"});
  if (!raison.empty() || !AvecFoyers(lecture.type)) return raison;
  const std::vector<Etat>& foyers = Liste(e, "foyers");
  for (size_t i = 0; i < foyers.size() && raison.empty(); ++i) {
    const std::string lieu = "foyers[" + std::to_string(i) + "].";
    if (i < 2) raison = NonFini(foyers[i], lieu, {"ajustementIR"});
    for (const char* liste : {"2042.ifu", "2042.prop", "2047.credit", "2047.taux", "2047.vm"}) {
      for (const Etat& item : Liste(foyers[i], liste)) {
        for (const auto& [nom, valeur] : item.valeurs) {
          const bool montant = nom[0] == 'm' || nom == "impot";
          if (raison.empty() && montant && !Fini(valeur)) raison = lieu + liste + "." + nom + " (" + valeur + ")";
        }
      }
    }
  }
  if (!raison.empty()) return raison;
  // The letters the forms read as numbers: a text that is none refuses the
  // study, whose reader would refuse its text.
  for (size_t i = 0; i < foyers.size() && raison.empty(); ++i) {
    const std::string& annee = Valeur(foyers[i], "2042." + NomLettre(kAnnee2042));
    if (!EstEntier(annee, INT16_MIN, INT16_MAX)) raison = "the 2042 year " + annee + " is no number";
  }
  for (const Etat& element : Liste(e, "2725.annexe4")) {
    const std::string& categorie = Valeur(element, NomLettre(kCategorie2725));
    if (raison.empty() && !EstEntier(categorie, INT32_MIN, INT32_MAX)) {
      raison = "the annex-4 category " + categorie + " is no number";
    }
  }
  return raison;
}

Etat CeQueLeTextePorte(const Etat& e, const Lecture& lecture) {
  Etat p;
  p.valeurs["version"] = lecture.version;
  // A fiscal text carries the fiscal part only.
  if (lecture.etudeComplete) PorteClientEtEtude(e, p);
  PorteLettres(e, p, "ec.", Sorte::EtatCivil, lecture.lettresVides);
  PorteConseils(e, p, lecture.lettresVides);
  PorteComplement(e, p);
  if (lecture.type == "2035") {
    Porte2035(e, p, lecture);
    return p;
  }
  if (lecture.type == "SCI") {
    Porte2072(e, p, lecture);
    return p;
  }
  const std::vector<Etat>& foyers = Liste(e, "foyers");
  std::vector<Etat>& portes = p.listes["foyers"];
  for (size_t i = 0; i < foyers.size(); ++i) portes.push_back(PorteFoyer(foyers[i], i, lecture));
  // The first two households keep their forms' notes in the study's slots.
  for (size_t i = 0; i < foyers.size() && i < 2; ++i) {
    for (int forme = 0; forme < 4; ++forme) {
      if (forme == 3 && !AnneeCourante(lecture.version)) continue;
      PorteNotes(e, p, "notes." + std::to_string(i == 0 ? forme : 6 + forme));
    }
  }
  Porte2725(e, p, lecture);
  return p;
}

bool AvecFoyers(const std::string& type) { return type != "2035" && type != "SCI"; }

std::string Xml(std::string texte) {
  for (char& c : texte) {
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
  }
  return texte;
}

}  // namespace fuzz::exchange
