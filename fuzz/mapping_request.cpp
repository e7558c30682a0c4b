// The mapping manager on a request from outside: the example adapter runs on
// the input as its request text. Whatever the request holds, the manager
// answers with a response (errors written into it), and a response is a
// document that loads again.
#include <string>

#include "BilanEtude.h"
#include "QMX_mapping/CQMX_mappingDoc.h"
#include "altova/exception.h"
#include "support/fuzz_target.h"

void fuzz::RunOne(const uint8_t* data, size_t size) {
  const std::string request(reinterpret_cast<const char*>(data), size);
  BilanEtude bilan(request);
  const std::string response = bilan.Execute();
  if (response.empty()) return;
  QMX_mapping::CQMX_mappingDoc doc;
  try {
    doc.LoadFromString(response);
  } catch (const altova::CAltovaException&) {
    Fail("the response does not load");
  }
}
