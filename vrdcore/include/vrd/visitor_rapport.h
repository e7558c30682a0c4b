// A walk over a report: the report, then each chapter followed by its documents.
#pragma once

class Rapport;
class Chapitre;
class DocumentDll;

class IVisitorRapport {
 public:
  virtual ~IVisitorRapport() = default;
  virtual void visit_rapport(Rapport& rapport) = 0;
  virtual void visit_chapitre(Chapitre& chapitre) = 0;
  virtual void visit_document_dll(DocumentDll& document) = 0;
};
