/*
 * A chapter takes over the documents pushed into it and shows a visitor itself first, then its
 * documents in the order they were added.
 */
#include "vrd/chapitre.h"

#include "vrd/visitor_rapport.h"

Chapitre::Chapitre(const std::string& titre, bool selected) : ElementRapport(titre, selected) {}

void Chapitre::push_back(std::unique_ptr<Document>& document) { _documents.push_back(std::move(document)); }

void Chapitre::accept(IVisitorRapport& visitor) {
  visitor.visit_chapitre(*this);
  for (Document& document : _documents) document.accept(visitor);
}
