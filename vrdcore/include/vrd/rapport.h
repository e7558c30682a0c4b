// A report: a name that is never empty and the chapters it owns, in the
// order they were added.
#pragma once

#include <boost/ptr_container/ptr_vector.hpp>
#include <memory>
#include <string>

#include "vrd/chapitre.h"

class IVisitorRapport;

class Rapport final {
 public:
  // Fails (vrd::AssertionError) when the name is empty.
  explicit Rapport(const std::string& name);
  Rapport(const Rapport&) = delete;
  Rapport& operator=(const Rapport&) = delete;

  const std::string& get_name() const { return _name; }
  // Fails on an empty name and keeps the old one.
  void set_name(const std::string& name);

  // Takes the chapter, leaving `chapitre` empty. An empty pointer fails with
  // boost::bad_pointer ("Null pointer in 'push_back()'") and adds nothing.
  void push_back(std::unique_ptr<Chapitre>& chapitre);

  // Visits the report, then each chapter with its documents, depth first.
  virtual void accept(IVisitorRapport& visitor);

 private:
  std::string _name;
  boost::ptr_vector<Chapitre> _chapitres;
};
