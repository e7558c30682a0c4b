// A host's document module that builds nothing and remembers, for each
// document it is asked for, the document type and value it was handed and
// whether the document properties were in RTF mode.
#include <cstdint>

#include "vrdengine/document_properties.h"
#include "vrdengine/element_prn.h"

namespace {
constexpr int32_t kMax = 32;
int32_t g_calls[kMax][3];
int32_t g_count = 0;
}  // namespace

extern "C" TZelDocInfos* EventDocInit(TZelParam* param) {
  if (param && g_count < kMax) {
    g_calls[g_count][0] = param->type_document;
    g_calls[g_count][1] = param->document_value;
    g_calls[g_count][2] = TDocumentProperties::getInstance().get_export_rtf() ? 1 : 0;
    ++g_count;
  }
  return nullptr;  // no information block: no page
}

// The calls remembered: document type, value and RTF mode of each.
extern "C" const int32_t* RecordedDocuments(int32_t* count) {
  *count = g_count;
  return &g_calls[0][0];
}

extern "C" void ForgetDocuments() { g_count = 0; }
