// The reports of an edition, the profile file they come from (empty for a
// report built by program) and the index of the current report.
#pragma once

#include <boost/ptr_container/ptr_vector.hpp>
#include <memory>
#include <string>

#include "vrd/rapport.h"

namespace vrd {

class ListeRapport {
 public:
  ListeRapport() = default;
  ListeRapport(const ListeRapport&) = delete;
  ListeRapport& operator=(const ListeRapport&) = delete;

  // Takes the report, leaving `rapport` empty; an empty pointer fails with
  // boost::bad_pointer and adds nothing.
  void push_back(std::unique_ptr<Rapport>& rapport);
  unsigned size() const;
  // Fails (vrd::AssertionError "Indice hors limite") when index >= size().
  Rapport& operator[](unsigned index);
  const Rapport& operator[](unsigned index) const;

  void set_file(const std::string& file) { _file = file; }
  const std::string& get_file() const { return _file; }

  // Any value is accepted, also one past the end of the list.
  void set_current_index(unsigned index) { _current_index = index; }
  unsigned get_current_index() const { return _current_index; }

 private:
  void check_index(unsigned index) const;

  boost::ptr_vector<Rapport> _liste;
  std::string _file;
  unsigned _current_index = 0;
};

}  // namespace vrd
