// A chapter of a report: it owns its documents, in the order they were added.
#pragma once

#include <boost/ptr_container/ptr_vector.hpp>
#include <memory>

#include "vrd/document.h"

class Chapitre : public ElementRapport {
 public:
  Chapitre(const std::string& titre, bool selected);

  // Takes the document, leaving `document` empty. An empty pointer fails with
  // boost::bad_pointer ("Null pointer in 'push_back()'") and adds nothing.
  void push_back(std::unique_ptr<Document>& document);

  // Visits the chapter, then each of its documents.
  void accept(IVisitorRapport& visitor) override;

 private:
  boost::ptr_vector<Document> _documents;
};
