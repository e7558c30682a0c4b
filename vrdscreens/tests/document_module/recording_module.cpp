// A host's document module that builds nothing and remembers, for each
// document it is asked for, the document type and value it was handed,
// whether the document properties were in RTF mode, the process error mode
// and the cursor shown at that time.
#include <cstdint>

#include "owl/controls.h"
#include "vrdengine/document_properties.h"
#include "vrdengine/element_prn.h"
#include "wyq/module.h"

namespace {
constexpr int32_t kMax = 32;
constexpr int32_t kValues = 5;
int32_t g_calls[kMax][kValues];
int32_t g_count = 0;

int32_t ErrorMode() {
  const uint32_t mode = wyq::SetErrorMode(0);
  wyq::SetErrorMode(mode);
  return static_cast<int32_t>(mode);
}
}  // namespace

extern "C" TZelDocInfos* EventDocInit(TZelParam* param) {
  if (param && g_count < kMax) {
    g_calls[g_count][0] = param->type_document;
    g_calls[g_count][1] = param->document_value;
    g_calls[g_count][2] = TDocumentProperties::getInstance().get_export_rtf() ? 1 : 0;
    g_calls[g_count][3] = ErrorMode();
    g_calls[g_count][4] = OWL::GetCurrentCursor();
    ++g_count;
  }
  return nullptr;  // no information block: no page
}

// The calls remembered, five values each: document type, value, RTF mode,
// error mode and cursor.
extern "C" const int32_t* RecordedDocuments(int32_t* count) {
  *count = g_count;
  return &g_calls[0][0];
}

extern "C" void ForgetDocuments() { g_count = 0; }
