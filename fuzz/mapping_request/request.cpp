/*
 * Draws the shape of a request from the input, writes it as XML and works out the amounts a
 * product lookup must find in it. LireRequete fills a Requete, Texte renders that record, and
 * PlafondsAttendus answers from the same record without parsing the text. The draws are made in
 * sequence and some depend on earlier ones, so adding or moving one can change the request a given
 * input yields.
 */
#include "mapping_request/request.h"

#include <algorithm>
#include <cctype>

namespace fuzz::mapping {

namespace {

// Characteristic texts and the number a C runtime's atof reads from each.
struct Valeur {
  const char* texte;
  double nombre;
};
// atof skips leading blanks and stops at the first character that cannot belong to a number, hence
// 7.75 for the padded text and 0 for "abc".
const Valeur kValeurs[] = {
    {"1500", 1500}, {"12.5", 12.5}, {"-3.25", -3.25}, {"  7.75xyz", 7.75},
    {"abc", 0},     {"1e3", 1000},  {"0.5", 0.5},     {"+40", 40},
};
// The case variants match the names asked for in PlafondsAttendus, "AUTRE" matches none, and a
// repeated draw gives a product the same characteristic twice.
const char* const kCaracteristiques[] = {"PLAFOND_DEPOTS", "plafond_depots", "SOLDE_MIN",
                                          "Plafond_Versements", "AUTRE", "SOLDE_MIN"};
const char* const kIdsProduit[] = {"A", "B", "a"};
const char* const kIdsService[] = {"S1", "S2", "S3", ""};

bool EgauxSansCasse(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The cast is needed because toupper is undefined for a negative char other than EOF.
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

double NombreDe(const std::string& texte) {
  for (const Valeur& v : kValeurs) {
    if (texte == v.texte) return v.nombre;
  }
  return 0;
}

// The attribute that names an element: "id" in a 2.4 text, "identifiant" in
// the older ones.
std::string Id(const Requete& r, const std::string& valeur) {
  return (r.version != "2.4" ? " identifiant=\"" : " id=\"") + valeur + "\"";
}

}  // namespace

Requete LireRequete(session::Input& input) {
  Requete r;
  r.version = input.Number(2) == 0 ? "2.4" : "2.2";
  const int services = input.Number(4);
  for (int i = 0; i < services; ++i) {
    ServiceRequete s;
    s.id = kIdsService[input.Number(4)];
    s.code = input.Flag();
    // The number is cast straight to the enumeration, so the bound has to follow its six
    // enumerators.
    s.statut = static_cast<StatutInitial>(input.Number(6));
    r.services.push_back(s);
  }
  const int personnes = input.Number(4);
  for (int i = 1; i <= personnes; ++i) r.personnes.push_back("P" + std::to_string(i));
  const int stocks = input.Number(3);
  for (int i = 1; i <= stocks; ++i) r.stocks.push_back("S" + std::to_string(i));
  const int fluxs = input.Number(3);
  for (int i = 1; i <= fluxs; ++i) r.fluxs.push_back("F" + std::to_string(i));
  // The relation names P1 and P2 whatever the number of persons drawn, so it may refer to persons
  // the study does not hold.
  r.relation = input.Flag();
  const int produits = input.Number(4);
  // The flag is drawn when there are no products, which allows a catalogue that is present but
  // empty.
  r.catalogue = produits > 0 || input.Flag();
  for (int i = 0; i < produits; ++i) {
    Produit p;
    p.id = kIdsProduit[input.Number(3)];
    // One number covers both presence and count: 0 gives no characteristics element, 1 an empty
    // one, 3 an element with two characteristics.
    const int cols = input.Number(4);
    p.cols = cols > 0;
    for (int j = 1; j < cols; ++j) {
      p.caracteristiques.emplace_back(kCaracteristiques[input.Number(6)], kValeurs[input.Number(8)].texte);
    }
    r.produits.push_back(p);
  }
  r.coupe = input.Number(8) == 7;
  return r;
}

std::string Requete::Texte() const {
  std::string t = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx version=\"" + version + "\">";
  if (!services.empty()) {
    t += "<services>";
    for (const ServiceRequete& s : services) {
      t += "<service";
      if (!s.id.empty()) t += " id=\"" + s.id + "\"";
      if (s.code) t += " code=\"vestra_suivi_etudes\"";
      switch (s.statut) {
        case StatutInitial::Aucun: t += "/>"; break;
        case StatutInitial::ReponseSansStatut: t += "><reponse/></service>"; break;
        case StatutInitial::CodeErrSansSeverite: t += "><reponse><statut code=\"ERR\"/></reponse></service>"; break;
        case StatutInitial::AvecMessage:
          t += "><reponse><statut code=\"OK\" severite=\"INF\"><message severite=\"INF\"><texte>Déjà là</texte>"
               "</message></statut></reponse></service>";
          break;
        case StatutInitial::SeveriteInconnue:
          t += "><reponse><statut code=\"OK\" severite=\"XXX\"/></reponse></service>";
          break;
        case StatutInitial::SeveriteWar:
          t += "><reponse><statut code=\"OK\" severite=\"WAR\"/></reponse></service>";
          break;
      }
    }
    t += "</services>";
  }
  t += "<etudes><etude id=\"E1\">";
  if (!personnes.empty()) {
    t += "<personnes>";
    for (const std::string& p : personnes) t += "<personne" + Id(*this, p) + "/>";
    t += "</personnes>";
  }
  if (relation) {
    t += "<relations><relation id=\"R0\" type=\"COUPLE\"><personne_id role=\"EPOUX\">P1</personne_id>"
         "<personne_id role=\"EPOUX\">P2</personne_id></relation></relations>";
  }
  if (!stocks.empty()) {
    t += "<stocks>";
    for (const std::string& s : stocks) t += "<stock" + Id(*this, s) + "/>";
    t += "</stocks>";
  }
  if (!fluxs.empty()) {
    t += "<fluxs>";
    for (const std::string& f : fluxs) t += "<flux" + Id(*this, f) + "/>";
    t += "</fluxs>";
  }
  t += "</etude></etudes>";
  if (catalogue) {
    t += "<reference><catalogue><produits>";
    for (const Produit& p : produits) {
      t += "<produit id=\"" + p.id + "\">";
      if (p.cols) {
        t += "<cols>";
        for (const auto& [id, texte] : p.caracteristiques) t += "<col id=\"" + id + "\">" + texte + "</col>";
        t += "</cols>";
      }
      t += "</produit>";
    }
    t += "</produits></catalogue></reference>";
  }
  // The document is closed before any cut, since the cut is measured on its full length. The
  // smallest one has 65 characters from the root's start: 65 / 2 + 20 keeps 52, past the 19 of the
  // start tag and short of the end. Longer ones lose their end too, as half the length exceeds 20.
  t += "</qmx>";
  // Cut short after the root's start tag: the version can still be read.
  if (coupe) t.resize(t.find("<qmx") + (t.size() - t.find("<qmx")) / 2 + 20);
  return t;
}

Plafonds PlafondsAttendus(const Requete& requete, const std::string& id) {
  // The product read is the first of that id that has its characteristics
  // element; each amount is the number of its characteristic named so,
  // whatever the case (the last such one), 0 without one.
  Plafonds p;
  if (!requete.catalogue) return p;
  // Ids are compared with their case, so "a" is not "A"; a product "A" without characteristics is
  // passed over for a later "A" that has them.
  const auto lu = std::find_if(requete.produits.begin(), requete.produits.end(),
                               [&](const Produit& produit) { return produit.id == id && produit.cols; });
  if (lu == requete.produits.end()) return p;
  const auto montant = [&](const char* caracteristique) {
    // The loop runs to the end so that the last match wins: SOLDE_MIN as "1500" and then as "abc"
    // gives 0, not 1500.
    double nombre = 0;
    for (const auto& [nom, texte] : lu->caracteristiques)
      if (EgauxSansCasse(nom, caracteristique)) nombre = NombreDe(texte);
    return nombre;
  };
  p.depots = montant("PLAFOND_DEPOTS");
  p.soldeMin = montant("SOLDE_MIN");
  p.versements = montant("PLAFOND_VERSEMENTS");
  return p;
}

}  // namespace fuzz::mapping
