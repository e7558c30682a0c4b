/*
 * Reads a saved response back through the binding and fails the run at a difference from the
 * model. VerifieSauvegarde loads the text, checks its declaration and version, picks the output or
 * input root of the Run, then hands the root and its study to the narrower checks. Lists are
 * compared by position, so order counts as much as content. Counts and presence are tested before
 * the elements are read, and the reads that follow depend on those tests having held.
 */
#include "mapping_request/saved.h"

#include <xercesc/dom/DOMElement.hpp>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/CcompartimentType.h"
#include "QMX_mapping/CcompartimentsType.h"
#include "QMX_mapping/Cetudes_type.h"
#include "QMX_mapping/Cfluxs_type.h"
#include "QMX_mapping/Cpersonnes_type.h"
#include "QMX_mapping/Crelations_type.h"
#include "QMX_mapping/Creponse_type.h"
#include "QMX_mapping/Cservices_type.h"
#include "QMX_mapping/Cstocks_type.h"
#include "QMX_mapping/Cvaleur_stock_type.h"
#include "QMX_mapping/Cvaleur_stocksType.h"
#include "altova/exception.h"
#include "support/fuzz_target.h"

namespace fuzz::mapping {

namespace {

std::string Texte(const altova::CNode& node) { return altova::CNode::GetNodeTextValue(node.GetDOMNode()); }

// Keeps an absent attribute apart from an empty one, which a plain string comparison would
// confuse. The value is evaluated before the call, so callers guard the getter with the same
// presence test and pass "" when there is nothing to read.
template <class Valeur>
std::optional<std::string> Optionnel(bool present, const Valeur& valeur) {
  if (!present) return std::nullopt;
  return static_cast<std::string>(valeur);
}

// An attribute of the element a wrapper designates, read from the DOM (the
// binding does not know "identifiant"); nullopt when it is absent.
std::optional<std::string> Attribut(const altova::CNode& node, const char16_t* nom) {
  // The cast gives null for a null node as well as for one that is not an element, and both count
  // as an absent attribute.
  const auto* element = dynamic_cast<const xercesc::DOMElement*>(node.GetDOMNode());
  // Presence is asked for separately because getAttribute returns an empty string for a missing
  // attribute.
  if (element == nullptr || !element->hasAttribute(nom)) return std::nullopt;
  std::string texte;
  // Narrowing one unit at a time keeps ASCII text intact, which covers the ids the request writes,
  // such as "P1" or "S2".
  for (const char16_t* c = element->getAttribute(nom); *c != 0; ++c) texte += static_cast<char>(*c);
  return texte;
}

void VerifieServices(QMX_mapping::Cqmx_type& racine, const Arbre& arbre) {
  const std::vector<ListeServices> listes = ExpectedLists(arbre);
  // Frames add lists of their own, so a request with services that received two frames must show
  // three lists here.
  if (racine.GetservicesCount() != static_cast<int>(listes.size())) Fail("the response holds another number of service lists");
  for (size_t i = 0; i < listes.size(); ++i) {
    QMX_mapping::Cservices_type liste = racine.GetservicesAt(static_cast<int>(i));
    const ListeServices& attendue = listes[i];
    if (liste.GetserviceCount() != static_cast<int>(attendue.size())) Fail("a service list holds another number of services");
    for (size_t j = 0; j < attendue.size(); ++j) {
      QMX_mapping::Cservice_type service = liste.GetserviceAt(static_cast<int>(j));
      const Service& s = attendue[j];
      if (Optionnel(service.Hasid(), service.Hasid() ? std::string(service.Getid()) : "") != s.id) Fail("a service has another id");
      if (Optionnel(service.Hascode(), service.Hascode() ? std::string(service.Getcode()) : "") != s.code) {
        Fail("a service has another code");
      }
      if (service.Hasreponse() != s.reponse) Fail("a service's response is there where the model says otherwise");
      // Where the model has no response, or below no status, there is nothing deeper to compare;
      // the presence test just before has already settled the case.
      if (!s.reponse) continue;
      QMX_mapping::Creponse_type reponse = service.Getreponse();
      if (reponse.Hasstatut() != s.statut.has_value()) Fail("a response's status is there where the model says otherwise");
      if (!s.statut) continue;
      QMX_mapping::Cstatut_reponse_type statut = reponse.Getstatut();
      // Comparing optionals also checks services that received no message: one written with code
      // "ERR" and no severity must come back without a severity, not with "INF".
      if (Optionnel(statut.Hascode(), statut.Hascode() ? std::string(statut.Getcode()) : "") != s.statut->code) {
        Fail("a status has another code");
      }
      if (Optionnel(statut.Hasseverite(), statut.Hasseverite() ? std::string(statut.Getseverite()) : "") !=
          s.statut->severite) {
        Fail("a status has another severity");
      }
      const std::vector<Message>& messages = s.statut->messages;
      if (statut.GetmessageCount() != static_cast<int>(messages.size())) Fail("a status holds another number of messages");
      for (size_t k = 0; k < messages.size(); ++k) {
        QMX_mapping::Cmessage_type m = statut.GetmessageAt(static_cast<int>(k));
        // The model gives a message both a severity and a text, so a missing attribute or element
        // is a difference in itself, even when the expected string is empty.
        if (!m.Hasseverite() || std::string(m.Getseverite()) != messages[k].severite) Fail("a message has another severity");
        if (!m.Hastexte() || std::string(m.Gettexte()) != messages[k].texte) Fail("a message has another text");
      }
    }
  }
}

void VerifieRelations(QMX_mapping::Cetude_type& etude, const Arbre& arbre) {
  // The element's presence is modelled apart from its content, so an empty relations element is
  // not taken for a missing one.
  if (etude.Hasrelations() != arbre.relationsElement) Fail("the study's relations are there where the model says otherwise");
  if (!arbre.relationsElement) return;
  QMX_mapping::Crelations_type relations = etude.Getrelations();
  if (relations.GetrelationCount() != static_cast<int>(arbre.relations.size())) Fail("the study holds another number of relations");
  for (size_t i = 0; i < arbre.relations.size(); ++i) {
    QMX_mapping::CrelationType relation = relations.GetrelationAt(static_cast<int>(i));
    const Relation& r = arbre.relations[i];
    if (!relation.Hasid() || std::string(relation.Getid()) != r.id) Fail("a relation has another id");
    // A relation of an unknown kind has no type in the model, and a saved type, even an empty one,
    // is then a difference.
    if (Optionnel(relation.Hastype(), relation.Hastype() ? std::string(relation.Gettype()) : "") != r.type) {
      Fail("a relation has another type");
    }
    if (relation.Getpersonne_idCount() != static_cast<int>(r.personnes.size())) Fail("a relation names another number of persons");
    for (size_t j = 0; j < r.personnes.size(); ++j) {
      QMX_mapping::Cpersonne_id_relation_type personne = relation.Getpersonne_idAt(static_cast<int>(j));
      if (Texte(personne) != r.personnes[j].first) Fail("a relation names another person");
      if (!personne.Hasrole() || std::string(personne.Getrole()) != r.personnes[j].second) Fail("a person of a relation has another role");
    }
  }
}

void VerifieCompartiments(QMX_mapping::Cetude_type& etude, const Arbre& arbre) {
  if (etude.Hasstocks() != arbre.chemin) Fail("the output's study holds stocks where the model says otherwise");
  if (!arbre.chemin) return;
  // The compartments are looked for under the first stock and its first valuation, the place the
  // model's flag speaks of.
  QMX_mapping::CcompartimentsType compartiments =
      etude.Getstocks().GetstockAt(0).Getvaleur_stocks().Getvaleur_stockAt(0).Getcompartiments();
  if (compartiments.GetcompartimentCount() != static_cast<int>(arbre.compartiments.size())) {
    Fail("the output holds another number of compartments");
  }
  for (size_t i = 0; i < arbre.compartiments.size(); ++i) {
    QMX_mapping::CcompartimentType c = compartiments.GetcompartimentAt(static_cast<int>(i));
    const Compartiment& attendu = arbre.compartiments[i];
    if (!c.Hascode() || std::string(c.Getcode()) != attendu.code) Fail("a compartment has another code");
    // Amounts are compared as text, so "10" and "10.0" would differ; the model has to hold the
    // written form, not a number.
    if (!c.Hasmontant() || std::string(c.Getmontant()) != attendu.montant) Fail("a compartment has another amount");
    if (!c.Hascumul_primes() || std::string(c.Getcumul_primes()) != attendu.cumul) Fail("a compartment has another premium total");
  }
}

// The ids of persons, stocks or flows: "id" as the run read them, or
// "identifiant" in a 2.2 text.
template <class Liste, class Element>
void VerifieIds(const Liste& liste, int (Liste::*nombre)() const, Element (Liste::*element)(int) const,
                const std::vector<std::string>& ids, bool visibles, bool retrograde) {
  if ((liste.*nombre)() != static_cast<int>(ids.size())) Fail("the response holds another number of ids");
  // "id" is expected when the run could see the ids and the text was not taken back to 2.2. A 2.2
  // request loaded without migration keeps "identifiant" even in a response saved as 2.4, and a
  // 2.4 request saved with retrograde has its ids under "identifiant" too.
  const bool commeId = visibles && !retrograde;
  for (size_t i = 0; i < ids.size(); ++i) {
    const Element e = (liste.*element)(static_cast<int>(i));
    // An absent attribute gives nullopt, which differs from any string, so a lost id fails here as
    // well as a changed one.
    if (Attribut(e, commeId ? u"id" : u"identifiant") != ids[i]) Fail("an element's id changed");
    if (Attribut(e, commeId ? u"identifiant" : u"id")) Fail("an element carries its id twice");
  }
}

}  // namespace

void VerifieSauvegarde(const std::string& texte, const Run& run, bool creation, bool retrograde,
                       const Requete& requete) {
  QMX_mapping::CQMX_mappingDoc document;
  QMX_mapping::Cqmx_type racine;
  try {
    racine = QMX_mapping::Cqmx_type(document.LoadFromString(texte));
  } catch (const altova::CAltovaException&) {
    Fail("a saved response does not load");
  }
  // Searching backwards from position 0 can match at the very start and nowhere else, so the
  // declaration must open the text exactly as written here. A retrograde text is not held to it.
  if (!retrograde && texte.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0) != 0) {
    Fail("a saved response is not declared ISO-8859-1");
  }
  // The version depends on retrograde alone, not on the request: a 2.2 request read without
  // migration must still be saved as 2.4.
  if (!racine.Hasversion() || std::string(racine.Getversion()) != (retrograde ? "2.2" : "2.4")) {
    Fail("a saved response has another version");
  }
  const Arbre& arbre = creation ? run.out : run.in;
  VerifieServices(racine, arbre);
  // After a failed load the input root has no study in the model, so the checks end at the service
  // lists.
  if (racine.Hasetudes() != arbre.etude) Fail("the response holds a study where the model says otherwise");
  if (!arbre.etude) return;
  QMX_mapping::Cetude_type etude = racine.Getetudes().GetetudeAt(0);
  if (std::string(etude.Getid()) != (creation ? "EC" : "E1")) Fail("the response's study has another id");
  VerifieRelations(etude, arbre);
  // In creation mode the study is the output's own, so the request's persons and stocks are not
  // looked for in it.
  if (creation) {
    VerifieCompartiments(etude, arbre);
    return;
  }
  if (etude.Haspersonnes() != !requete.personnes.empty()) Fail("the response's persons are there where the model says otherwise");
  if (etude.Haspersonnes()) {
    VerifieIds(etude.Getpersonnes(), &QMX_mapping::Cpersonnes_type::GetpersonneCount,
               &QMX_mapping::Cpersonnes_type::GetpersonneAt, requete.personnes, run.idsVisibles, retrograde);
  }
  // Unlike persons, a stocks element may be there when the request had no stocks: VerifieIds then
  // requires it to be empty. The reverse, stocks in the request and no element in the response, is
  // a failure.
  if (etude.Hasstocks()) {
    VerifieIds(etude.Getstocks(), &QMX_mapping::Cstocks_type::GetstockCount, &QMX_mapping::Cstocks_type::GetstockAt,
               requete.stocks, run.idsVisibles, retrograde);
  } else if (!requete.stocks.empty()) {
    Fail("the response lost the study's stocks");
  }
}

}  // namespace fuzz::mapping
