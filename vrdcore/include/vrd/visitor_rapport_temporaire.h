// Writes a report into the data registry as the key tree
// "Edition/Dossier/RapportTemporaire" of the setup domain, from which the
// report engine builds a manual edition: one item per document, each with
// its chapter's title, its module and number, and how its title is shown
// and when it is printed. Used on the stack: construct, accept, destroy.
#pragma once

#include <cstdint>
#include <string>

#include "vrd/visitor_rapport.h"

class IDataRegistry;

class VisitorRapportTemporaire : public IVisitorRapport {
 public:
  VisitorRapportTemporaire() = default;
  ~VisitorRapportTemporaire() override;
  VisitorRapportTemporaire(const VisitorRapportTemporaire&) = delete;
  VisitorRapportTemporaire& operator=(const VisitorRapportTemporaire&) = delete;

  // Replaces "RapportTemporaire" with an empty item list; fails
  // (vrd::AssertionError) when the registry cannot be reached or a key
  // cannot be opened or created.
  void visit_rapport(Rapport& rapport) override;
  void visit_chapitre(Chapitre& chapitre) override;
  // Adds one item for the document, under the chapter visited last.
  void visit_document_dll(DocumentDll& document) override;

 private:
  void close_rapport();

  IDataRegistry* _ywn_store = nullptr;
  int32_t _hrapport = -1;
  std::string _titre_chapitre;
};
