// The envelope of an answer: service frames, response statuses, messages and
// the schema version.
#include <algorithm>
#include <string>

#include "qmxbridge/AccesQMX.h"
#include "qmxbridge/MappingXML.h"

namespace {

std::string severityOf(const QMX_mapping::Cmessage_type& message) {
  return message.Hasseverite() ? std::string(message.Getseverite()) : std::string("INF");
}

// The status keeps the gravest severity: INF < WAR < ERR; a text outside the
// three stays as it is.
std::string merged(const std::string& status, const std::string& message) {
  if (status == "INF") return message;
  if (status == "WAR" && message == "ERR") return "ERR";
  return status;
}

// The service at that position of the root's first service list; the frame
// is made when the list or the service is missing, so no message is lost.
QMX_mapping::Cservice_type serviceAt(MappingXML& manager, QMX_mapping::Cqmx_type& root, int position) {
  if (!root.Hasservices()) manager.EcrireServiceIsole(root, root);
  QMX_mapping::Cservices_type services = root.Getservices();
  if (!services.Hasservice()) {
    QMX_mapping::Cservice_type frame;
    services.Addservice(frame);
    return frame;
  }
  return services.GetserviceAt(position);
}

}  // namespace

QMX_mapping::Cmessage_type MakeMessage(const std::string& text, const std::string& severity) {
  QMX_mapping::Cmessage_type message;
  message.Addseverite(QMX_mapping::Cseverite_type_code(severity.c_str()));
  message.Addtexte(altova::CSchemaString(text));
  return message;
}

void MappingXML::AddError(const std::string& text, const std::string& severity) {
  MappingXML_Context guard(*this);
  messagesEnAttente.push_back(MakeMessage(text, severity));
  guard.fin_Context();
}

void MappingXML::AddErrorXML(QMX_mapping::Cstatut_reponse_type& status, const std::string& text) {
  MappingXML_Context guard(*this);
  QMX_mapping::Cmessage_type message = MakeMessage(text, "ERR");
  AddErrorXML(status, message);
  guard.fin_Context();
}

void MappingXML::AddErrorXML(QMX_mapping::Cstatut_reponse_type& status,
                             QMX_mapping::Cmessage_type& message) {
  MappingXML_Context guard(*this);
  const std::string messageSeverity = severityOf(message);
  std::string statusSeverity = "INF";
  if (status.Hasseverite()) {
    statusSeverity = std::string(status.Getseverite());
    status.Removeseverite();
  }
  statusSeverity = merged(statusSeverity, messageSeverity);
  status.Addseverite(QMX_mapping::Cseverite_type_code(statusSeverity.c_str()));
  if (status.Hascode()) status.Removecode();
  status.Addcode(QMX_mapping::Cstatut_reponse_code(statusSeverity == "ERR" ? "ERR" : "OK"));
  if (message.Hasseverite()) message.Removeseverite();
  message.Addseverite(QMX_mapping::Cseverite_type_code(messageSeverity.c_str()));
  status.Addmessage(message);
  guard.fin_Context();
}

void MappingXML::EcrireException(QMX_mapping::Cmessage_type& message, QMX_mapping::Cqmx_type& in,
                                 QMX_mapping::Cqmx_type& out) {
  MappingXML_Context guard(*this);
  // In creation mode every message first adds a service frame to the output;
  // the message itself goes into the output's first service list.
  if (modeCreation) EcrireServiceIsole(in, out);
  QMX_mapping::Cqmx_type& target = modeCreation ? out : in;
  QMX_mapping::Cservice_type service =
      serviceAt(*this, target, FindPosServiceFromID(target, idServiceEnCours));
  if (service.Hasreponse()) {
    QMX_mapping::Creponse_type reponse = service.Getreponse();
    if (reponse.Hasstatut()) {
      QMX_mapping::Cstatut_reponse_type status = reponse.Getstatut();
      AddErrorXML(status, message);
    } else {
      QMX_mapping::Cstatut_reponse_type status;
      reponse.Addstatut(status);
      AddErrorXML(status, message);
    }
  } else {
    QMX_mapping::Creponse_type reponse;
    QMX_mapping::Cstatut_reponse_type status;
    AddErrorXML(status, message);
    reponse.Addstatut(status);
    service.Addreponse(reponse);
  }
  guard.fin_Context();
}

void MappingXML::EcrireServiceIsole(QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type& out) {
  MappingXML_Context guard(*this);
  QMX_mapping::Cservices_type services;
  QMX_mapping::Cservice_type service;
  if (in.Hasservices() && in.Getservices().Hasservice()) {
    QMX_mapping::Cservice_type first = in.Getservices().Getservice();
    if (first.Hasid()) service.Addid(first.Getid());
    if (first.Hascode()) service.Addcode(first.Getcode());
  }
  services.Addservice(service);
  out.Addservices(services);
  guard.fin_Context();
}

namespace {

// The position of the first service of that id in the root's list, -1 when none.
int IndexOfService(QMX_mapping::Cqmx_type& root, const std::string& id) {
  if (id.empty() || !root.Hasservices()) return -1;
  QMX_mapping::Cservices_type services = root.Getservices();
  const int count = services.GetserviceCount();
  for (int i = 0; i < count; ++i) {
    QMX_mapping::Cservice_type service = services.GetserviceAt(i);
    if (service.Hasid() && std::string(service.Getid()) == id) return i;
  }
  return -1;
}

}  // namespace

int MappingXML::FindPosServiceFromID(QMX_mapping::Cqmx_type& root, const std::string& id) {
  MappingXML_Context guard(*this);
  const int position = std::max(IndexOfService(root, id), 0);
  guard.fin_Context();
  return position;
}

QMX_mapping::Cservice_type MappingXML::FindServiceFromID(QMX_mapping::Cqmx_type root,
                                                         const std::string& id, bool& found) {
  MappingXML_Context guard(*this);
  const int position = IndexOfService(root, id);
  found = position >= 0;
  if (found) return root.Getservices().GetserviceAt(position);
  // Not found: a new service of its own, attached to nothing.
  return QMX_mapping::Cservice_type();
}

void MappingXML::UpdateVersion(QMX_mapping::Cqmx_type& root) {
  MappingXML_Context guard(*this);
  if (root.Hasversion()) root.Removeversion();
  root.Addversion(QMX_mapping::CversionType(qmxbridge::VERSION_COURANTE.c_str()));
  guard.fin_Context();
}
