// The screen sequencer: the list of a dialog's screens and which screen
// shows which letter.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TModelAbstract;

struct TScreenInformation {
  std::string titre;
  std::string texte;
  int valeur = 0;
  int id = 0;
  int valeur2 = 0;
  int valeur3 = 0;
  bool option = false;
  int etat = 0;
  int famille = 0;
};

class TCinematicManagerAbstract {
 public:
  explicit TCinematicManagerAbstract(TModelAbstract* model) : model_(model) {}
  virtual ~TCinematicManagerAbstract() = default;
  TCinematicManagerAbstract(const TCinematicManagerAbstract&) = delete;
  TCinematicManagerAbstract& operator=(const TCinematicManagerAbstract&) = delete;

  virtual void CreateScreenList(std::vector<TScreenInformation>& /*screens*/) {}
  // Starts the letter-to-screen table afresh.
  virtual void InitLettrageToScreens() { screenOfLetter_.clear(); }
  virtual void Rafraichit() {}

  void addScreenFromLettrageEntry(int16_t letter, int screen) { screenOfLetter_[letter] = screen; }
  // The screen showing the letter, -1 when none.
  int ScreenOfLetter(int16_t letter) const;
  void setScreenDllName(const std::string& name) { screenDllName_ = name; }
  const std::string& getScreenDllName() const { return screenDllName_; }
  // The screens, as CreateScreenList gives them.
  std::vector<TScreenInformation> Screens() {
    std::vector<TScreenInformation> screens;
    CreateScreenList(screens);
    return screens;
  }
  // The sequencer's own screen list, which a sequencer fills with
  // CreateScreenList(ScreenList()) when it is made.
  const std::vector<TScreenInformation>& getScreenList() const { return screenList_; }
  TModelAbstract* getModel() const { return model_; }

 protected:
  std::vector<TScreenInformation>& ScreenList() { return screenList_; }

 private:
  TModelAbstract* model_;
  std::vector<TScreenInformation> screenList_;
  std::map<int16_t, int> screenOfLetter_;
  std::string screenDllName_;
};
