// One setting of the report component's configuration, held as text.
//
// An element has a name, a default text and a current text. Saving writes the
// current text into the process-wide settings store under the element's name;
// a new element with that name starts from the saved text (the default when
// nothing was saved). The store is read from the user's settings file when
// first needed, read again when another process wrote it, and written back
// to it by the configuration's `save` and `update("vrd_config")`
// (vrdpagefmt/global_config.h).
#pragma once

#include <map>
#include <string>

namespace vrd {

class EltConfig {
 public:
  // What a change of the text is to the user's settings file: a setting of
  // the user's, or a value the report component records by itself (the
  // printer a session used), which alone does not replace a settings file
  // that could not be read.
  enum class Kind { setting, recorded };

  EltConfig(std::string name, std::string defaut, Kind kind = Kind::setting);
  virtual ~EltConfig() = default;
  EltConfig(const EltConfig&) = default;
  EltConfig& operator=(const EltConfig&) = default;

  const std::string& get_name() const { return _name; }
  std::string get_str() const { return _valeur; }
  void set_str(std::string valeur) { _valeur = std::move(valeur); }

  // True when the settings store holds a saved text for this element.
  virtual bool exist() const;
  // The current text goes back to the default.
  virtual void reset();
  // Writes the current text into the settings store.
  virtual void save() const;
  // The current text goes back to the saved one (the default when none).
  virtual void reset_ref();

  // The text that saved texts (by element name) give this element: its
  // own, else the default.
  std::string saved_text(const std::map<std::string, std::string>& saved) const;
  // The saved texts went from `before` to `after` (another process saved):
  // a current text that was the saved one takes the new saved one; a text
  // changed and not saved yet stays.
  void follow(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after);

 private:
  std::string _name;
  std::string _defaut;
  std::string _valeur;
  Kind _kind;
};

}  // namespace vrd
