#include "mapping_request/model.h"

namespace fuzz::mapping {

void EcrireServiceIsole(const Arbre& in, Arbre& out) {
  Service service;
  if (!in.listes.empty() && !in.listes.front().empty()) {
    service.id = in.listes.front().front().id;
    service.code = in.listes.front().front().code;
  }
  out.listes.push_back({service});
}

void AjouteMessage(Statut& statut, const Message& message) {
  std::string severite = statut.severite.value_or("INF");
  if (severite == "INF") severite = message.severite;
  else if (severite == "WAR" && message.severite == "ERR") severite = "ERR";
  statut.severite = severite;
  statut.code = severite == "ERR" ? "ERR" : "OK";
  statut.messages.push_back(message);
}

void EcrireException(const Drapeaux& m, const Message& message, Arbre& in, Arbre& out) {
  if (m.creation) EcrireServiceIsole(in, out);
  Arbre& cible = m.creation ? out : in;
  // The position of the service of the current id in the first list; 0
  // also when there is none.
  size_t position = 0;
  if (!m.idService.empty() && !cible.listes.empty()) {
    const ListeServices& liste = cible.listes.front();
    for (size_t i = 0; i < liste.size(); ++i) {
      if (liste[i].id && *liste[i].id == m.idService) {
        position = i;
        break;
      }
    }
  }
  // A root without list, or a list without service, gets its frame first.
  if (cible.listes.empty()) EcrireServiceIsole(cible, cible);
  ListeServices& liste = cible.listes.front();
  if (liste.empty()) liste.emplace_back();
  Service& service = liste[position];
  service.reponse = true;
  if (!service.statut) service.statut = Statut{};
  AjouteMessage(*service.statut, message);
}

}  // namespace fuzz::mapping
