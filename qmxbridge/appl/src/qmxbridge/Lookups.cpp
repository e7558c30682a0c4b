// Study lookups, relations and element ids.
#include <locale.h>
#include <stdlib.h>

#include <cctype>
#include <new>

#include "qmxbridge/MappingXML.h"
#include "qmxbridge/SchemaValues.h"

namespace qmxbridge {

// The end of the number is not asked for, so what follows it is ignored and text without a number
// gives 0: "12.5 EUR" reads as 12.5, and "12,5" as 12 since only a dot is a decimal point here.
double LireDecimal(const std::string& text) {
  // strtod in the C locale is the C runtime's atof whatever the process locale.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  // strtod_l must not be handed a null locale, so a locale that cannot be made ends the call here.
  if (c == static_cast<locale_t>(nullptr)) throw std::bad_alloc();
  return strtod_l(text.c_str(), nullptr, c);
}

namespace {

// A to Z lowered, as the C runtime's _stricmp lowers in its C locale; no
// other byte, whatever the process's locale.
char MinusculeAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Lengths are compared first, which keeps b[i] in range in the loop. Only A to Z are folded:
// "Solde_Min" equals "SOLDE_MIN", but accented letters that differ in case stay different.
bool EgalSansCasse(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (MinusculeAscii(a[i]) != MinusculeAscii(b[i])) return false;
  }
  return true;
}

}  // namespace qmxbridge

namespace {

using qmxbridge::EgalSansCasse;

// Appends {id, running number} for each child of the list, in document order.
template <class List, class Count, class At>
void scan(List& list, Count count, At at, std::vector<ID>& ids, int32_t& running) {
  const int n = (list.*count)();
  for (int i = 0; i < n; ++i) {
    auto item = (list.*at)(i);
    ID id;
    if (item.Hasid()) id.texte = std::string(item.Getid());
    // An element without an id still takes a number, with an empty text, so the numbers follow the
    // elements' positions in the document.
    id.numero = ++running;
    ids.push_back(id);
  }
}

// The first child whose id matches without regard to case.
template <class Item, class List, class Count, class At>
Item find(List& list, Count count, At at, const std::string& id, bool& found) {
  found = false;
  const int n = (list.*count)();
  for (int i = 0; i < n; ++i) {
    Item item = (list.*at)(i);
    if (item.Hasid() && EgalSansCasse(std::string(item.Getid()), id)) {
      found = true;
      return item;
    }
  }
  // No match gives a default-made item, so the caller must test found before using the result.
  // With duplicate ids the loop above has already returned the first.
  return Item();
}

}  // namespace

// Numbers the study's elements through one counter shared by the three lists: with 2 stocks, 3
// fluxs and 1 personne, the stocks get 1 and 2, the fluxs 3 to 5 and the personne 6. An absent
// list uses up no number. The vectors are appended to, not emptied, so entries already there stay
// in front.
void MappingXML::ScanEtude(QMX_mapping::Cetude_type& etude, std::vector<ID>& stocks,
                           std::vector<ID>& fluxs, std::vector<ID>& personnes) {
  using namespace QMX_mapping;
  MappingXML_Context guard(*this);
  int32_t running = 0;
  if (etude.Hasstocks()) {
    Cstocks_type list = etude.Getstocks();
    scan(list, &Cstocks_type::GetstockCount, &Cstocks_type::GetstockAt, stocks, running);
  }
  if (etude.Hasfluxs()) {
    Cfluxs_type list = etude.Getfluxs();
    scan(list, &Cfluxs_type::GetfluxCount, &Cfluxs_type::GetfluxAt, fluxs, running);
  }
  if (etude.Haspersonnes()) {
    Cpersonnes_type list = etude.Getpersonnes();
    scan(list, &Cpersonnes_type::GetpersonneCount, &Cpersonnes_type::GetpersonneAt, personnes, running);
  }
  // Puts back the context found on entry; the guard's destructor then has nothing left to restore.
  guard.fin_Context();
}

// Turns a number given by ScanEtude back into the element's id; an unknown number gives an empty
// text, as does an element that had no id.
std::string MappingXML::GetItemIDQMX(std::vector<ID>& list, int32_t number) {
  for (const ID& id : list) {
    if (id.numero == number) return id.texte;
  }
  return {};
}

// The reverse of GetItemIDQMX, by exact text, case included. 0 can mean "not found" because
// ScanEtude numbers from 1.
int32_t MappingXML::GetItemID(std::vector<ID>& list, const std::string& text) {
  for (const ID& id : list) {
    if (id.texte == text) return id.numero;
  }
  return 0;
}

// The guard keeps this manager's context in place until the result is built, then its destructor
// restores the former one, so no fin_Context call is needed.
QMX_mapping::Cstock_type MappingXML::RechercheStock(QMX_mapping::Cstocks_type& stocks,
                                                    const std::string& id, bool& found) {
  using namespace QMX_mapping;
  MappingXML_Context guard(*this);
  return find<Cstock_type>(stocks, &Cstocks_type::GetstockCount, &Cstocks_type::GetstockAt, id, found);
}

QMX_mapping::Cflux_type MappingXML::RechercheFlux(QMX_mapping::Cfluxs_type& fluxs,
                                                  const std::string& id, bool& found) {
  using namespace QMX_mapping;
  MappingXML_Context guard(*this);
  return find<Cflux_type>(fluxs, &Cfluxs_type::GetfluxCount, &Cfluxs_type::GetfluxAt, id, found);
}

QMX_mapping::Cpersonne_type MappingXML::RecherchePersonne(QMX_mapping::Cpersonnes_type& personnes,
                                                          const std::string& id, bool& found) {
  using namespace QMX_mapping;
  MappingXML_Context guard(*this);
  return find<Cpersonne_type>(personnes, &Cpersonnes_type::GetpersonneCount,
                              &Cpersonnes_type::GetpersonneAt, id, found);
}

// Fills the three amounts from the first product that has this exact id and a cols element. They
// are zeroed first, so an unknown product or a missing characteristic leaves 0, which cannot be
// told from a real 0.
void MappingXML::RechercheProduit(QMX_mapping::Ccatalogue_produits_type& catalogue,
                                  const std::string& id, double& plafondDepots, double& soldeMin,
                                  double& plafondVersements) {
  MappingXML_Context guard(*this);
  plafondDepots = soldeMin = plafondVersements = 0.0;
  const int products = catalogue.GetproduitCount();
  for (int i = 0; i < products; ++i) {
    QMX_mapping::Cproduit_type produit = catalogue.GetproduitAt(i);
    // A product with the right id but no cols is passed over, and the search goes on to the next
    // ones.
    if (!produit.Hasid() || std::string(produit.Getid()) != id || !produit.Hascols()) continue;
    QMX_mapping::CcolsType cols = produit.Getcols();
    const int count = cols.GetcolCount();
    for (int j = 0; j < count; ++j) {
      QMX_mapping::Cproduit_carac_type col = cols.GetcolAt(j);
      if (!col.Hasid()) continue;
      const std::string caracteristique = std::string(col.Getid());
      // Characteristic names match whatever their case, unlike the product id. Others give a null
      // target and are skipped; if a name comes twice, the later value replaces the earlier.
      double* target = EgalSansCasse(caracteristique, "PLAFOND_DEPOTS")       ? &plafondDepots
                       : EgalSansCasse(caracteristique, "SOLDE_MIN")          ? &soldeMin
                       : EgalSansCasse(caracteristique, "PLAFOND_VERSEMENTS") ? &plafondVersements
                                                                              : nullptr;
      if (target != nullptr) *target = qmxbridge::LireDecimal(qmxbridge::TexteDe(col));
    }
    break;
  }
  guard.fin_Context();
}

// Walks down from the stock to its list of insured persons, testing each optional level before
// reading it; a missing level means the person is not insured by this stock. Ids are compared
// exactly.
bool MappingXML::AssureCible(QMX_mapping::Cstock_type& stock, const std::string& personneId) {
  MappingXML_Context guard(*this);
  if (!stock.Hasavoir_financier()) return false;
  QMX_mapping::Cstock_avoir_financier_type avoir = stock.Getavoir_financier();
  if (!avoir.Hasassurance()) return false;
  QMX_mapping::Cassurance_vie_type assurance = avoir.Getassurance();
  if (!assurance.Hasassures()) return false;
  QMX_mapping::Cassures_type assures = assurance.Getassures();
  const int count = assures.Getpersonne_idCount();
  for (int i = 0; i < count; ++i) {
    if (std::string(assures.Getpersonne_idAt(i)) == personneId) return true;
  }
  return false;
}

// The code must match a table entry exactly, case included: "PREVOYANCE" gives 3, and a code
// outside the table gives 0.
int MappingXML::StockMustBeDivideUp(const std::string& code) {
  static const std::pair<const char*, int> kClasses[] = {
      {"ASSURANCE_EURO", 1},         {"ASSURANCE_UC", 1}, {"PEP_ASSVIE_EURO", 1},
      {"PEP_ASSVIE_UC", 1},          {"ASSURANCE_TEMPORAIRE_DECES", 2}, {"PREVOYANCE", 3},
      {"ASSURANCE_VIE_ENTIERE", 4},
  };
  for (const auto& [name, value] : kClasses) {
    if (code == name) return value;
  }
  return 0;
}

std::string MappingXML::computeID(int32_t n, eTypeID kind) {
  const std::string number = std::to_string(n);
  switch (kind) {
    case ID_ELEMENT: return "E" + number;
    // Persons 0 and 1 have fixed ids, so the numbered form starts at 2: 0 gives "CLIENT", 1 gives
    // "CONJOINT", 2 gives "P2".
    case ID_PERSONNE: return n == 0 ? ID_CLIENT : n == 1 ? ID_CONJOINT : "P" + number;
    case ID_RELATION: return "R" + number;
    case ID_ADRESSE: return "ADR" + number;
    case ID_STOCK: return "S" + number;
    case ID_MC: return "MC" + number;
    case ID_FLUX: return "F" + number;
    default: return {};
  }
}

// Adds one relation to the study under way, its type and roles chosen by kind, which is matched
// exactly. The couple kinds and TIERCE_PERSONNE use id1 and id2 and ignore id3; ENFANT takes the
// parents in id1 and id2 and the child in id3.
void MappingXML::AjouteRelationQMX(std::string kind, std::string id1, std::string id2, std::string id3) {
  using namespace QMX_mapping;
  // Without a study under way nothing is added, and nbRelations does not move.
  if (etudeEnCours == nullptr) return;
  MappingXML_Context guard(*this);
  Crelations_type relations;
  if (etudeEnCours->Hasrelations()) relations = etudeEnCours->Getrelations();
  else etudeEnCours->Addrelations(relations);

  CrelationType relation;
  // The counter moves before it is used: with nbRelations at 4, this relation gets "R5".
  relation.Addid(altova::CSchemaString(computeID(++nbRelations, ID_RELATION)));
  auto addPerson = [&relation](const std::string& id, const std::string& role) {
    Cpersonne_id_relation_type person(id);
    person.Addrole(Crelation_role_code(role.c_str()));
    relation.Addpersonne_id(person);
  };
  if (kind == "EPOUX" || kind == "PACSES" || kind == "CONCUBIN") {
    relation.Addtype(Crelation_type_code("COUPLE"));
    addPerson(id1, kind);
    addPerson(id2, kind);
  } else if (kind == "ENFANT") {
    relation.Addtype(Crelation_type_code("FAMILLE"));
    addPerson(id1, "PARENT");
    // The second parent is optional: an empty id2 leaves a relation of one parent and the child.
    if (!id2.empty()) addPerson(id2, "PARENT");
    addPerson(id3, kind);
  } else if (kind == "TIERCE_PERSONNE") {
    relation.Addtype(Crelation_type_code("TP"));
    addPerson(id1, kind);
    addPerson(id2, kind);
  }
  relations.Addrelation(relation);
  guard.fin_Context();
}
