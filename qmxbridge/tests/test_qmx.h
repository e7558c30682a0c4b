// Test support: a recording adapter, QMX texts and a reader of the first
// service's response.
#pragma once

#include <unistd.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "qmxbridge/MappingXML.h"

namespace qmxtest {

// Every test program runs from the fixtures folder, where QMX/xslt holds the
// migration stylesheets.
inline const bool kInFixtures = ::chdir(QMXBRIDGE_FIXTURES) == 0;

inline const std::string kRequete24 =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<qmx version=\"2.4\"><services><service id=\"S1\" code=\"vestra_suivi_etudes\"/></services>"
    "<etudes><etude id=\"E1\"><personnes><personne id=\"CLIENT\"/></personnes></etude></etudes></qmx>";
inline const std::string kRequete22 =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<qmx version=\"2.2\"><services><service id=\"S1\" code=\"vestra_suivi_etudes\"/></services>"
    "<etudes><etude id=\"E1\"><personnes><personne identifiant=\"Hélène\"/></personnes></etude></etudes></qmx>";

// An adapter that counts its runs and does what the test asks.
class Adaptateur : public MappingXML {
 public:
  using Corps = std::function<void(Adaptateur&, QMX_mapping::Cqmx_type&, QMX_mapping::Cqmx_type&)>;
  explicit Adaptateur(const std::string& data, Corps corps = nullptr)
      : MappingXML(data.c_str()), corps_(std::move(corps)) {}
  void Mapping(QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type& out) override {
    ++appels;
    contexte = GetContext();
    if (corps_) corps_(*this, in, out);
  }
  void SetEtude(QMX_mapping::Cetude_type* etude) { etudeEnCours = etude; }

  int appels = 0;
  intptr_t contexte = 0;

 private:
  Corps corps_;
};

// A parsed QMX text; wrappers keep their document alive.
inline QMX_mapping::Cqmx_type Lire(const std::string& text) {
  QMX_mapping::CQMX_mappingDoc doc;
  return QMX_mapping::Cqmx_type(doc.LoadFromString(text));
}

struct Message {
  std::string severite;
  std::string texte;
  bool operator==(const Message& o) const { return severite == o.severite && texte == o.texte; }
};

inline void PrintTo(const Message& m, std::ostream* os) { *os << m.severite << " \"" << m.texte << "\""; }

// What the response of the first service of the first service list says.
struct Statut {
  int listes = 0;            // service lists of the root
  std::string service;       // id of the first service
  bool reponse = false;
  std::string code;
  std::string severite;
  std::vector<Message> messages;
};

inline Statut StatutDe(QMX_mapping::Cqmx_type root) {
  Statut s;
  s.listes = root.GetservicesCount();
  if (s.listes == 0 || !root.Getservices().Hasservice()) return s;
  QMX_mapping::Cservice_type service = root.Getservices().Getservice();
  if (service.Hasid()) s.service = std::string(service.Getid());
  if (!service.Hasreponse() || !service.Getreponse().Hasstatut()) return s;
  s.reponse = true;
  QMX_mapping::Cstatut_reponse_type statut = service.Getreponse().Getstatut();
  if (statut.Hascode()) s.code = std::string(statut.Getcode());
  if (statut.Hasseverite()) s.severite = std::string(statut.Getseverite());
  for (int i = 0; i < statut.GetmessageCount(); ++i) {
    QMX_mapping::Cmessage_type m = statut.GetmessageAt(i);
    s.messages.push_back({m.Hasseverite() ? std::string(m.Getseverite()) : "",
                          m.Hastexte() ? std::string(m.Gettexte()) : ""});
  }
  return s;
}

inline Statut StatutDe(const std::string& text) { return StatutDe(Lire(text)); }

}  // namespace qmxtest

namespace qmxtest {

// The text content of an element.
inline std::string Texte(const altova::CNode& node) {
  return altova::CNode::GetNodeTextValue(node.GetDOMNode());
}

}  // namespace qmxtest
