/*
 * Reads a loaded document through the typed classes and stops at the first member that differs
 * from the record. CheckRecord goes down from the root to the services and the studies, and hands
 * one Checker to the functions below it, which carries the document's label into the report. At
 * each optional level the count is compared first, and the descent goes on only when the record
 * holds that level, so the getters below it are called on elements already known to be there.
 * Absent and empty are kept apart throughout.
 */
#include "qmx_roundtrip/record_check.h"

#include <cstdio>
#include <cstdlib>

#include "QMX_mapping/Cetudes_type.h"
#include "QMX_mapping/Cflux_ids_type.h"
#include "QMX_mapping/Cfluxs_type.h"
#include "QMX_mapping/Creponse_type.h"
#include "QMX_mapping/Cservices_type.h"
#include "support/fuzz_target.h"

namespace fuzz::qmx {

namespace {

// The bytes of a value made visible, for the report of a difference.
std::string Shown(const std::optional<std::string>& value) {
  // An absent value and an empty one print differently, as (absent) and "", since Same treats them
  // as different.
  if (!value) return "(absent)";
  std::string shown = "\"";
  for (const char c : *value) {
    // Through unsigned char, the byte 0xE9 prints as \xE9; where char is signed it would otherwise
    // be negative and pass the test for control characters with the wrong number.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      shown += hex;
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

class Checker {
 public:
  explicit Checker(const std::string& when) : when_(when) {}

  // Compares the optionals themselves, so an attribute read as empty does not match one that was
  // not written, nor the reverse.
  void Same(const char* what, const std::optional<std::string>& read, const std::optional<std::string>& written) {
    if (read == written) return;
    std::fprintf(stderr, "fuzz: %s: %s reads %s, written %s\n", when_.c_str(), what, Shown(read).c_str(),
                 Shown(written).c_str());
    Fail("a valid document reads back otherwise than it was written");
  }
  // Guards the loops that follow it: once the counts agree, an index taken from the record is also
  // valid in the document.
  void Count(const char* what, int read, size_t written) {
    if (read == static_cast<int>(written)) return;
    std::fprintf(stderr, "fuzz: %s: %s count %d, written %zu\n", when_.c_str(), what, read, written);
    Fail("a valid document reads back otherwise than it was written");
  }

 private:
  std::string when_;
};

// Both arguments are evaluated before the call, so `present` cannot protect a getter passed as
// `value`. That is why callers choose between the getter and a default object with the same Has
// test; the default is then dropped here.
template <class Value>
std::optional<std::string> Text(bool present, const Value& value) {
  if (!present) return std::nullopt;
  return static_cast<std::string>(value);
}

// "YYYY-MM-DDThh:mm:ss" and whatever the kit writes after the seconds (a
// fraction, a zone): the date part is the schema's, the rest read loosely.
std::optional<std::string> MomentOf(const std::string& text) {
  // Seven conversions must succeed, the separator included. For example "2024-01-05T10:20:30.000"
  // gives "2024-01-05T10:20:30". A text that does not fit is returned as it stands, so it fails
  // the comparison and appears in the report.
  int year, month, day, hour, minute, second;
  char t;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &year, &month, &day, &t, &hour, &minute, &second) != 7 ||
      t != 'T') {
    return text;
  }
  char normal[40];
  std::snprintf(normal, sizeof normal, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
  return std::string(normal);
}

// Must keep the same format as MomentOf, since the two results are compared as strings.
std::optional<std::string> MomentText(const std::optional<Moment>& m) {
  if (!m) return std::nullopt;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", m->year, m->month, m->day, m->hour, m->minute,
                m->second);
  return std::string(text);
}

void CheckService(Checker& c, const QMX_mapping::Cservice_type& service, const Service& s) {
  c.Same("service id", Text(service.Hasid(), service.Hasid() ? service.Getid() : altova::CSchemaString()), s.id);
  c.Same("service code", Text(service.Hascode(), service.Hascode() ? service.Getcode() : QMX_mapping::Cservice_code()),
         s.code);
  // The record has two separate levels here: a reponse may be present with no statut inside. Each
  // count is settled before the getter for that level is used.
  c.Count("service reponse", service.GetreponseCount(), s.reponse ? 1 : 0);
  if (!s.reponse) return;
  const QMX_mapping::Creponse_type reponse = service.Getreponse();
  c.Count("reponse statut", reponse.GetstatutCount(), s.statut ? 1 : 0);
  if (!s.statut) return;
  const QMX_mapping::Cstatut_reponse_type statut = reponse.Getstatut();
  // Read without a Has test because the writer gives every statut a code; the same holds for the
  // severite of a message.
  c.Same("status code", std::string(statut.Getcode()), s.statut->code);
  c.Same("status severite",
         Text(statut.Hasseverite(), statut.Hasseverite() ? statut.Getseverite() : QMX_mapping::Cseverite_type_code()),
         s.statut->severite);
  c.Count("status messages", statut.GetmessageCount(), s.statut->messages.size());
  for (size_t i = 0; i < s.statut->messages.size(); ++i) {
    const QMX_mapping::Cmessage_type m = statut.GetmessageAt(static_cast<int>(i));
    const Message& w = s.statut->messages[i];
    c.Same("message severite", std::string(m.Getseverite()), w.severite);
    c.Same("message idmsg", Text(m.Hasidmsg(), m.Hasidmsg() ? m.Getidmsg() : altova::CSchemaString()), w.idmsg);
    c.Same("message texte", Text(m.Hastexte(), m.Hastexte() ? m.Gettexte() : altova::CSchemaString()), w.texte);
  }
}

void CheckFlow(Checker& c, const QMX_mapping::Cflux_type& flux, const Flow& f) {
  c.Same("flow id", Text(flux.Hasid(), flux.Hasid() ? flux.Getid() : altova::CSchemaString()), f.id);
  c.Same("flow simule", Text(flux.Hassimule(), flux.Hassimule() ? flux.Getsimule() : QMX_mapping::Cbool_type()),
         f.simule);
  c.Same("flow libelle", Text(flux.Haslibelle(), flux.Haslibelle() ? flux.Getlibelle() : altova::CSchemaString()),
         f.libelle);
  c.Count("flow flux_ids", flux.Getflux_idsCount(), f.fluxIds ? 1 : 0);
  // An absent list and an empty one differ: a flux_ids element with no flux_id gives a count of 1
  // here and then 0 below, while an absent one ends at this line.
  if (!f.fluxIds) return;
  const QMX_mapping::Cflux_ids_type ids = flux.Getflux_ids();
  c.Count("flux_id", ids.Getflux_idCount(), f.fluxIds->size());
  for (size_t i = 0; i < f.fluxIds->size(); ++i)
    c.Same("flux_id", std::string(ids.Getflux_idAt(static_cast<int>(i))), (*f.fluxIds)[i]);
}

void CheckStudy(Checker& c, const QMX_mapping::Cetude_type& etude, const Study& e) {
  c.Same("study id", Text(etude.Hasid(), etude.Hasid() ? etude.Getid() : altova::CSchemaString()), e.id);
  c.Same("study libelle", Text(etude.Haslibelle(), etude.Haslibelle() ? etude.Getlibelle() : altova::CSchemaString()),
         e.libelle);
  // Stays absent unless the element is there, so a missing date matches a record without one and
  // the getter is not called for nothing.
  std::optional<std::string> creation;
  if (etude.Hasdate_creation()) creation = MomentOf(std::string(etude.Getdate_creation()));
  c.Same("study date_creation", creation, MomentText(e.creation));
  c.Same("study conseiller_id",
         Text(etude.Hasconseiller_id(), etude.Hasconseiller_id() ? etude.Getconseiller_id() : altova::CSchemaString()),
         e.conseiller);
  c.Same("study client_id",
         Text(etude.Hasclient_id(), etude.Hasclient_id() ? etude.Getclient_id() : altova::CSchemaString()), e.client);
  c.Same("study devise",
         Text(etude.Hasdevise(), etude.Hasdevise() ? etude.Getdevise() : QMX_mapping::Cdevises_principales()),
         e.devise);
  c.Same("study commentaire",
         Text(etude.Hascommentaire(), etude.Hascommentaire() ? etude.Getcommentaire() : altova::CSchemaString()),
         e.commentaire);
  c.Count("study fluxs", etude.GetfluxsCount(), e.fluxs ? 1 : 0);
  // As with the flux_ids, the list is dereferenced only past this test.
  if (!e.fluxs) return;
  const QMX_mapping::Cfluxs_type fluxs = etude.Getfluxs();
  c.Count("flux", fluxs.GetfluxCount(), e.fluxs->size());
  for (size_t i = 0; i < e.fluxs->size(); ++i) CheckFlow(c, fluxs.GetfluxAt(static_cast<int>(i)), (*e.fluxs)[i]);
}

}  // namespace

// The Valid run calls this on the loaded document and again on the reloaded one, but only when no
// facet was broken, so a getter that throws here is a failure.
void CheckRecord(const QMX_mapping::Cqmx_type& root, const Document& record, const std::string& when) {
  Checker c(when);
  c.Same("root version", Text(root.Hasversion(), root.Hasversion() ? root.Getversion() : QMX_mapping::CversionType()),
         std::string("2.4"));
  std::optional<std::string> build;
  // The record holds the number and not its spelling: a build of 7 written as "007", " 7" or "+7"
  // must read as "7" in all these forms.
  if (record.build) build = std::to_string(*record.build);
  c.Same("root build", Text(root.Hasbuild(), root.Hasbuild() ? root.Getbuild() : QMX_mapping::Cbuild_type()), build);
  c.Count("root services", root.GetservicesCount(), record.services ? 1 : 0);
  if (record.services) {
    const QMX_mapping::Cservices_type services = root.Getservices();
    c.Count("service", services.GetserviceCount(), record.services->size());
    for (size_t i = 0; i < record.services->size(); ++i)
      CheckService(c, services.GetserviceAt(static_cast<int>(i)), (*record.services)[i]);
  }
  // An etudes element may be there with no etude in it, which gives 1 here and 0 in the count
  // below.
  c.Count("root etudes", root.GetetudesCount(), record.etudes ? 1 : 0);
  if (record.etudes) {
    const QMX_mapping::Cetudes_type etudes = root.Getetudes();
    c.Count("etude", etudes.GetetudeCount(), record.etudes->size());
    for (size_t i = 0; i < record.etudes->size(); ++i)
      CheckStudy(c, etudes.GetetudeAt(static_cast<int>(i)), (*record.etudes)[i]);
  }
}

}  // namespace fuzz::qmx
