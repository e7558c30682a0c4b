// The mapping manager driven as a host and its adapters drive it. The first
// byte chooses:
// - 'r': the rest is a request from outside, answered by the example adapter
//   in one run; whatever the request holds, the manager answers with a
//   response (errors written into it) that loads again;
// - 'f': runs of one manager in file mode, each over a request file the
//   target writes (whole, cut, undecodable, old, unwritable) or a path that
//   holds no such file; the path, what the run threw and its last error are
//   compared with the model after each run (mapping_request/file_mode.h);
// - 'l': the study link's imports and exports against a model of the host's
//   record (mapping_request/study_link.h);
// - any other byte: a request the target writes itself, loaded, mapped by
//   adapters that call back into the loader (Save, Load, Execute with another
//   adapter, a one-shot Execute), write messages, compartments and relations,
//   look products up, throw; migrated on either side, through the shipped
//   stylesheets or a transformer that calls back as well; then saved. Every
//   answer and every saved text is compared with a model of the run kept
//   beside it (mapping_request/model.h), never built by the manager.
// FUZZ_TRACE=1 prints the steps as they run.
#include <unistd.h>

#include <string>

#include "BilanEtude.h"
#include "QMX_mapping/CQMX_mappingDoc.h"
#include "altova/exception.h"
#include "mapping_request/file_mode.h"
#include "mapping_request/request.h"
#include "mapping_request/study_link.h"
#include "mapping_request/world.h"
#include "report_session/input.h"
#include "support/fuzz_target.h"

namespace {

// The stylesheets are found in QMX/xslt below the working directory.
const bool kDansExemple = ::chdir(FUZZ_EXAMPLE_DIR) == 0;

void RequeteExterieure(const uint8_t* data, size_t size) {
  const std::string request(reinterpret_cast<const char*>(data), size);
  BilanEtude bilan(request);
  const std::string response = bilan.Execute();
  if (response.empty()) return;
  QMX_mapping::CQMX_mappingDoc doc;
  try {
    doc.LoadFromString(response);
  } catch (const altova::CAltovaException&) {
    fuzz::Fail("the response does not load");
  }
}

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  if (!kDansExemple) Fail("the example's folder is missing");
  if (size > 0 && data[0] == 'r') {
    RequeteExterieure(data + 1, size - 1);
    return;
  }
  session::Input input(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
  if (size > 0 && data[0] == 'f') {
    mapping::RunFileMode(input);
    return;
  }
  if (size > 0 && data[0] == 'l') {
    mapping::RunStudyLink(input);
    return;
  }
  const mapping::Requete requete = mapping::LireRequete(input);
  mapping::Monde monde(input, requete);
  monde.Deroule();
}
