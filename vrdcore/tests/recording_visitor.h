// A visitor that writes down what it sees, one line per element:
// "rapport <name>", "chapitre <title>", "document <title> <module> <number>
// <title model> <print condition>".
#pragma once

#include <string>
#include <vector>

#include "vrd/visitor_rapport.h"

namespace vrd::test {

class RecordingVisitor : public IVisitorRapport {
 public:
  void visit_rapport(Rapport& rapport) override;
  void visit_chapitre(Chapitre& chapitre) override;
  void visit_document_dll(DocumentDll& document) override;

  std::vector<std::string> seen;
};

// What the visitor records when it walks `rapport`.
std::vector<std::string> Walk(Rapport& rapport);

}  // namespace vrd::test
