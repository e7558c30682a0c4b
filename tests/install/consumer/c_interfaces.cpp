// Calls into the C-interface libraries of an installed suite.
#include <cstdio>
#include <cstring>

#include "fxrates/fxrates.h"
#include "kwztables/kwztables.h"
#include "vlqcalendar/vlqcalendar.h"
#include "ywnkeeper/data_registry.h"

// Defined at the end of this file unless WITH_QMX is set; consumer.cpp has the definition that
// does the checks.
int CheckQmx();

int main() {
  // Ten characters of the date and the terminating null.
  char text[11];
  if (std::strcmp(DateLToChaine_RET(20240229, text), "29/02/2024") != 0) return 1;
  if (ConversionDevise(100, 1, 0, 2, 2) <= 600) return 2;

  IDataRegistry* registry = nullptr;
  if (!CreateYwnstore() || !GetYwnstore(&registry)) return 3;
  char read[16] = "";
  if (registry->SetDataString(DN_SETUP_HANDLE, "Essai/Texte", "valeur") != YWN_OK ||
      registry->GetDataString(DN_SETUP_HANDLE, "Essai/Texte", read, sizeof read) != YWN_OK ||
      std::strcmp(read, "valeur") != 0)
    return 4;
  DestroyYwnstore();

  void* server = nullptr;
  if (make_NewFullDataServer(kwz::IID_IFullDataServer, &server) != 0 || server == nullptr) return 5;
  static_cast<IUnknown*>(server)->Release();

  // A nonzero code (10, 11 or 20 to 25 from consumer.cpp) becomes the exit code, distinct from the
  // 1 to 5 used above.
  const int qmx = CheckQmx();
  if (qmx != 0) return qmx;
  std::puts("installed suite answers");
  return 0;
}

#ifndef WITH_QMX
int CheckQmx() { return 0; }
#endif
