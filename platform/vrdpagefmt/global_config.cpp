#include "vrdpagefmt/global_config.h"

#include <exception>
#include <utility>

#include "settings_file.h"
#include "vrdpagefmt/logger.h"
#include "wyq/log.h"
#include "wyq/trace.h"

namespace vrd {
namespace {

// The names to hide as one text: each name ended by a line break, its own
// backslashes and line breaks written as a backslash followed by a
// backslash or by "n".
std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    for (const char c : name) {
      if (c == '\\') text += "\\\\";
      else if (c == '\n') text += "\\n";
      else text += c;
    }
    text += '\n';
  }
  return text;
}

std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> names;
  std::string name;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      names.push_back(std::move(name));
      name.clear();
    } else if (text[i] == '\\' && i + 1 < text.size()) {
      name += text[++i] == 'n' ? '\n' : text[i];
    } else {
      name += text[i];
    }
  }
  if (!name.empty()) names.push_back(std::move(name));
  return names;
}

// The configuration whose settings follow the settings file.
GlobalConfig* g_following = nullptr;

}  // namespace

GlobalConfig& GlobalConfig::GetInstance() {
  // Never destroyed: a facade a host keeps in static storage saves the
  // configuration at the program's exit, after the statics made meanwhile.
  static GlobalConfig* const instance = new GlobalConfig;
  static const bool following = [] {
    g_following = instance;
    settings::SetFollower(
        [](const settings::Texts& before, const settings::Texts& after) { g_following->follow(before, after); });
    return true;
  }();
  static_cast<void>(following);
  return *instance;
}

GlobalConfig::GlobalConfig() {
  print_enabled = _impression.get();
  option = _option.get();
  pages_intercalaires = _pages_intercalaires.get();
  texte_c = _texte_c.get();
  rapports_a_cacher = SplitNames(_rapports_a_cacher.get());
  _alias_table = _table_alias.get();
}

GlobalConfig::~GlobalConfig() {
  if (g_following != this) return;
  settings::SetFollower(nullptr);
  g_following = nullptr;
}

void GlobalConfig::refresh() {
  try {
    settings::Follow();
  } catch (const std::exception& e) {
    try {
      WYQ_LOG(logger(), log4cxx::Level::getWarn(), std::string("Configuration non relue : ") + e.what());
    } catch (...) {
      // No memory for the line either: the settings stay as they were read.
    }
  }
}

void GlobalConfig::follow(const settings::Texts& before, const settings::Texts& after) {
  // A plain member that held what its saved text gave takes what it gives now.
  auto member = [&](auto& value, const auto& saved, auto read) {
    if (value == read(saved.saved_text(before))) value = read(saved.saved_text(after));
  };
  const auto flag = [](const EltConfigFlag& saved) {
    return [&saved](const std::string& t) { return saved.parse(t); };
  };
  const auto text = [](const std::string& t) { return t; };
  member(print_enabled, _impression, flag(_impression));
  member(option, _option, flag(_option));
  member(pages_intercalaires, _pages_intercalaires, flag(_pages_intercalaires));
  member(texte_c, _texte_c, text);
  member(rapports_a_cacher, _rapports_a_cacher, SplitNames);
  member(_alias_table, _table_alias, text);
  for (EltConfig* e : elements()) e->follow(before, after);
}

std::vector<EltConfig*> GlobalConfig::elements() {
  return {&export_rtf,  &export_pdf,  &printer_device, &printer_driver, &printer_output, &couleur,
          &texte_a,     &texte_b,     &libelle_rtf,    &libelle_pdf,    &dossier_rtf,    &dossier_pdf,
          &extension_rtf, &extension_pdf, &programme_traitement_texte, &programme_lecteur_pdf, &pied_page_perso,
          &marge_haut, &marge_bas, &marge_gauche, &marge_droite, &marge_pied, &ecriture_trame, &blanc_sur_noir,
          &premier_numero_page, &numerotation_pages, &entete, &texte_entete, &mode_pied_page, &pied_page_xml,
          &fond_portrait, &fond_paysage, &orientation, &_impression, &_option, &_pages_intercalaires, &_texte_c,
          &_rapports_a_cacher, &_table_alias};
}

void GlobalConfig::update(const std::string& name) {
  wyq::Trace trace("GlobalConfig::update", "name", name);
  if (name != "vrd_config") return;
  _failure.clear();
  settings::Write(nullptr, _failure);
}

void GlobalConfig::push() const {
  _impression.set(print_enabled);
  _option.set(option);
  _pages_intercalaires.set(pages_intercalaires);
  _texte_c.set(texte_c);
  _rapports_a_cacher.set(JoinNames(rapports_a_cacher));
  _table_alias.set(_alias_table);
  for (const EltConfig* e : const_cast<GlobalConfig*>(this)->elements()) e->save();
}

bool GlobalConfig::save() const { return write(false); }

bool GlobalConfig::write(bool confirmed) const {
  _failure.clear();
  // What cannot be written does not stay in the settings store: the next
  // save writes what it held, with that save's own changes.
  return settings::Write([this] { push(); }, _failure, confirmed);
}

GlobalConfig::Values GlobalConfig::values() {
  Values values;
  for (const EltConfig* e : elements()) values.texts.push_back(e->get_str());
  values.print_enabled = print_enabled;
  values.option = option;
  values.pages_intercalaires = pages_intercalaires;
  values.texte_c = texte_c;
  values.rapports_a_cacher = rapports_a_cacher;
  values.alias_table = _alias_table;
  return values;
}

void GlobalConfig::restore(Values values) {
  const std::vector<EltConfig*> all = elements();
  for (size_t i = 0; i < all.size() && i < values.texts.size(); ++i) all[i]->set_str(std::move(values.texts[i]));
  print_enabled = values.print_enabled;
  option = values.option;
  pages_intercalaires = values.pages_intercalaires;
  texte_c = std::move(values.texte_c);
  rapports_a_cacher = std::move(values.rapports_a_cacher);
  _alias_table = std::move(values.alias_table);
}

void GlobalConfig::undo(const Values& before, const Values& after) {
  const std::vector<EltConfig*> all = elements();
  for (size_t i = 0; i < all.size() && i < before.texts.size() && i < after.texts.size(); ++i)
    if (after.texts[i] != before.texts[i]) all[i]->set_str(before.texts[i]);
  auto back = [](auto& value, const auto& was, const auto& made) {
    if (made != was) value = was;
  };
  back(print_enabled, before.print_enabled, after.print_enabled);
  back(option, before.option, after.option);
  back(pages_intercalaires, before.pages_intercalaires, after.pages_intercalaires);
  back(texte_c, before.texte_c, after.texte_c);
  back(rapports_a_cacher, before.rapports_a_cacher, after.rapports_a_cacher);
  back(_alias_table, before.alias_table, after.alias_table);
}

bool GlobalConfig::save_change(const std::function<bool(GlobalConfig&)>& change) {
  _failure.clear();
  // A settings file met now that cannot be read is told to the user before
  // the file is held: no other process waits on the lock while the user
  // reads.
  refresh();
  // No other process writes the file from the reading that the change
  // starts from to the save that ends it.
  const settings::Hold hold;
  if (!hold.refused().empty()) {
    _failure = settings::Failed(hold.refused());
    return false;
  }
  refresh();
  Values before = values();
  // What `change` made: the save may meanwhile bring other settings
  // forward (those another process saved), which stay.
  Values after;
  bool made = false;
  bool kept = false;
  try {
    const bool changed = change(*this);
    after = values();
    made = true;
    kept = changed && write(true);
  } catch (...) {
    if (made) undo(before, after);
    else restore(std::move(before));
    throw;
  }
  if (!kept) undo(before, after);
  return kept;
}

void GlobalConfig::reset() {
  for (EltConfig* e : elements()) e->reset();
  print_enabled = true;
  vrd_disponible = true;
  option = false;
  pages_intercalaires = false;
  texte_c.clear();
  rapports_a_cacher.clear();
  _alias_table.clear();
  _failure.clear();
}

Printer& Printer::GetInstance() {
  static Printer* const instance = new Printer;  // never destroyed, as the configuration
  return *instance;
}

}  // namespace vrd
