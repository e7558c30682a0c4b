// The screen sequencer: the list of a dialog's screens and which screen
// shows which letter.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TModelAbstract;

// A screen's state and family, as the host numbers them.
enum class ENUM_STATE : int32_t {};
enum class ENUM_FAMILLE_ECRANS : int32_t {};

struct TScreenInformation {
  TScreenInformation(std::string titre, std::string texte, int32_t valeur, int32_t id, int32_t valeur2,
                     int32_t valeur3, bool option, ENUM_STATE etat, ENUM_FAMILLE_ECRANS famille)
      : titre(std::move(titre)),
        texte(std::move(texte)),
        valeur(valeur),
        id(id),
        valeur2(valeur2),
        valeur3(valeur3),
        option(option),
        etat(etat),
        famille(famille) {}

  std::string titre;
  std::string texte;
  int32_t valeur;
  int32_t id;  // the screen's number
  int32_t valeur2;
  int32_t valeur3;
  bool option;
  ENUM_STATE etat;
  ENUM_FAMILLE_ECRANS famille;
};

// The virtual operations keep the order of the host's framework. The dialogs
// here have one screen each, so the moves between screens have nowhere to go.
class TCinematicManagerAbstract {
 public:
  explicit TCinematicManagerAbstract(TModelAbstract* model) : model_(model) {}
  virtual ~TCinematicManagerAbstract() = default;
  TCinematicManagerAbstract(const TCinematicManagerAbstract&) = delete;
  TCinematicManagerAbstract& operator=(const TCinematicManagerAbstract&) = delete;

  // Pushes the dialog's screens onto the screen list; a sequencer calls it
  // when it is made.
  virtual void CreateScreenList() {}
  // Refreshes the screens' state.
  virtual void Rafraichit() {}
  virtual void NextScreen() {}
  virtual void PreviousScreen() {}
  virtual void FirstScreen() {}
  virtual void LastScreen() {}
  virtual void InitScreen() {}
  // Kept in the table after InitScreen; its meaning is the host framework's.
  virtual int ApresInitScreen() { return 0; }
  // Starts the letter-to-screen table afresh. The dialogs here have one
  // screen, with nowhere else to go for a letter: the table is not kept.
  virtual void InitLettrageToScreens() {}

  // Tells which screen shows a letter (see InitLettrageToScreens).
  void addScreenFromLettrageEntry(int16_t /*letter*/, int /*screen*/) {}
  void setScreenDllName(const std::string& name) { screenDllName_ = name; }
  const std::string& getScreenDllName() const { return screenDllName_; }
  // The screens, as CreateScreenList pushed them.
  const std::vector<TScreenInformation>& getScreenList() const { return screenList_; }
  TModelAbstract* getModel() const { return model_; }

 protected:
  std::vector<TScreenInformation>& ScreenList() { return screenList_; }

 private:
  TModelAbstract* model_;
  std::vector<TScreenInformation> screenList_;
  std::string screenDllName_;
};
