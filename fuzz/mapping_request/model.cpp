/*
 * Predicts what a mapping run must leave in its two document roots. LoadModel fills the input root
 * from the request or replaces it with an empty one, CadreDe and Rapporte supply and append the
 * frames and messages of the record, and ExpectedLists turns that record into the service lists a
 * saved root must show. The Run carries this state, and its order matters: messages go to the
 * first list, and a status depends on the order they came in.
 */
#include "mapping_request/model.h"

#include <algorithm>
#include <map>

namespace fuzz::mapping {

std::string StatusSeverity(const std::optional<std::string>& own, const std::vector<Message>& received) {
  std::vector<std::string> severities{own.value_or("INF")};
  for (const Message& m : received) severities.push_back(m.severite);
  // "INF" is passed over wherever it stands, and an unknown severity counts as a first one: "XXX"
  // then "ERR" gives "XXX", while "WAR", "INF", "ERR" gives "ERR".
  const auto first = std::find_if(severities.begin(), severities.end(), [](const std::string& s) { return s != "INF"; });
  if (first == severities.end()) return "INF";
  if (*first == "WAR" && std::find(first + 1, severities.end(), "ERR") != severities.end()) return "ERR";
  return *first;
}

std::string StatusCode(const std::string& severity) { return severity == "ERR" ? "ERR" : "OK"; }

std::vector<ListeServices> ExpectedLists(const Arbre& arbre) {
  std::vector<ListeServices> lists;
  if (arbre.requete) lists.push_back(*arbre.requete);
  // The messages each service of the first list received, by position.
  std::map<size_t, std::vector<Message>> received;
  for (const Fait& fait : arbre.faits) {
    if (fait.cadre) {
      lists.push_back({Service{fait.id, fait.code, false, std::nullopt}});
      continue;
    }
    if (lists.empty()) lists.push_back({Service{}});
    const ListeServices& first = lists.front();
    // Position 0 stands for an empty id or one that no service carries; of two services with the
    // same id, the first is taken.
    size_t position = 0;
    if (!fait.idService.empty()) {
      const auto named = std::find_if(first.begin(), first.end(),
                                      [&](const Service& s) { return s.id && *s.id == fait.idService; });
      if (named != first.end()) position = static_cast<size_t>(named - first.begin());
    }
    received[position].push_back(fait.message);
  }
  // Statuses are built after the whole record is read, so that StatusSeverity sees a service's
  // messages together and in order, even when frames were written between them.
  for (const auto& [position, messages] : received) {
    Service& service = lists.front()[position];
    const Statut own = service.statut.value_or(Statut{});
    Statut statut;
    statut.severite = StatusSeverity(own.severite, messages);
    // The code is derived again, not kept: a service written with code "ERR" and no severity that
    // receives one "INF" message ends as "INF" and "OK".
    statut.code = StatusCode(*statut.severite);
    statut.messages = own.messages;
    statut.messages.insert(statut.messages.end(), messages.begin(), messages.end());
    service.reponse = true;
    service.statut = statut;
  }
  return lists;
}

Fait CadreDe(const Run& run) {
  Fait cadre;
  cadre.cadre = true;
  if (run.in.requete && !run.in.requete->empty()) {
    cadre.id = run.in.requete->front().id;
    cadre.code = run.in.requete->front().code;
  }
  return cadre;
}

void Rapporte(const Drapeaux& drapeaux, const Message& message, Run& run) {
  Fait fait;
  fait.idService = drapeaux.idService;
  fait.message = message;
  // Two messages in creation mode record frame, message, frame, message: the output then has two
  // lists, with both messages in the first.
  if (drapeaux.creation) run.out.faits.push_back(CadreDe(run));
  (drapeaux.creation ? run.out : run.in).faits.push_back(fait);
}

bool LoadModel(const Requete& requete, const Lecture& lu, bool migration, bool creation, Run& run,
               std::string& erreur) {
  erreur.clear();
  if (!lu.present) {
    erreur = "Le fichier n'existe pas.";
  } else if (!lu.lisible) {
    // The file is read before anything migrates it.
    erreur = "Impossible de charger le flux.";
  } else if (migration) {
    run.versionIn = lu.version;
    const bool chaine = lu.version == "2.4" || lu.version == "2.2";
    // A cut 2.4 text gets through this step and fails at the next test with the loading error,
    // while a cut 2.2 text already fails here.
    if (!chaine || (!lu.entier && lu.version != "2.4")) erreur = "Echec lors de la transformation du flux entrée.";
  }
  if (erreur.empty() && !lu.entier) erreur = "Impossible de charger le flux.";
  if (!erreur.empty()) {
    // The input is an empty root; the response gets a frame.
    run.in = Arbre{};
    (creation ? run.out : run.in).faits.push_back(CadreDe(run));
    return false;
  }
  run.entreeChargee = true;
  run.idsVisibles = lu.version == "2.4" || migration;
  // Without services the list stays unset, as Texte then writes no services element; a list set
  // here thus has a first service for ExpectedLists to fall back on.
  if (!requete.services.empty()) {
    ListeServices liste;
    for (const ServiceRequete& s : requete.services) {
      Service service;
      if (!s.id.empty()) service.id = s.id;
      if (s.code) service.code = "vestra_suivi_etudes";
      service.reponse = s.statut != StatutInitial::Aucun;
      if (s.statut == StatutInitial::CodeErrSansSeverite) service.statut = Statut{"ERR", std::nullopt, {}};
      if (s.statut == StatutInitial::SeveriteWar) service.statut = Statut{"OK", "WAR", {}};
      if (s.statut == StatutInitial::AvecMessage) service.statut = Statut{"OK", "INF", {{"INF", "Déjà là"}}};
      if (s.statut == StatutInitial::SeveriteInconnue) service.statut = Statut{"OK", "XXX", {}};
      liste.push_back(service);
    }
    run.in.requete = liste;
  }
  run.in.etude = true;
  if (requete.relation) {
    run.in.relationsElement = true;
    run.in.relations.push_back({"R0", "COUPLE", {{"P1", "EPOUX"}, {"P2", "EPOUX"}}});
  }
  return true;
}

Relation RelationOf(const std::string& kind, const std::string& id1, const std::string& id2, const std::string& id3,
                    int number) {
  Relation relation{"R" + std::to_string(number), std::nullopt, {}};
  if (kind == "EPOUX" || kind == "PACSES" || kind == "CONCUBIN") {
    relation.type = "COUPLE";
    relation.personnes = {{id1, kind}, {id2, kind}};
  } else if (kind == "ENFANT") {
    relation.type = "FAMILLE";
    // Parents go before the child because saved persons are compared in order: P1, an empty second
    // id and P3 give P1 as PARENT, then P3 as ENFANT.
    relation.personnes.push_back({id1, "PARENT"});
    if (!id2.empty()) relation.personnes.push_back({id2, "PARENT"});
    relation.personnes.push_back({id3, kind});
  } else if (kind == "TIERCE_PERSONNE") {
    relation.type = "TP";
    relation.personnes = {{id1, kind}, {id2, kind}};
  }
  return relation;
}

}  // namespace fuzz::mapping
