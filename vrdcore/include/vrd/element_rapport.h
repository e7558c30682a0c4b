// What chapters and documents of a report share: a title that is never empty
// and a selected flag.
#pragma once

#include <string>

class IVisitorRapport;

class ElementRapport {
 public:
  // Fails (vrd::AssertionError) when the title is empty.
  ElementRapport(const std::string& titre, bool selected);
  virtual ~ElementRapport() = default;
  ElementRapport(const ElementRapport&) = delete;
  ElementRapport& operator=(const ElementRapport&) = delete;

  virtual void accept(IVisitorRapport& visitor) = 0;

  const std::string& get_titre() const { return _titre; }
  bool is_selected() const { return _selected; }
  void set_selected(bool selected) { _selected = selected; }

 private:
  std::string _titre;
  bool _selected;
};
