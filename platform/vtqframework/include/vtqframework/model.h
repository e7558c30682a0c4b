// The model side of the screen framework: the host's information object, the
// statics manager that fills label texts, and the abstract model that moves
// data between the host's objects and the screens' letter lists.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "zvlist/zvlist.h"

// What the host tells the screens: the application's name and the screens' colour.
class TInfoFramework {
 public:
  explicit TInfoFramework(std::string applicationName = "") : applicationName_(std::move(applicationName)) {}
  virtual ~TInfoFramework() = default;
  const std::string& getApplicationName() const { return applicationName_; }
  void setCouleur(uint32_t colour) { couleur_ = colour; }
  uint32_t getCouleur() const { return couleur_; }

 private:
  std::string applicationName_;
  uint32_t couleur_ = 0;
};

// Positions in the tables of the model, by index key (a table's own key,
// such as 600 for a list of incomes); empty for simple screens.
class TIndex {
 public:
  void setValeurIndex(int32_t cle, int32_t position) { positions_[cle] = position; }
  // The position set for that key, -1 when none was.
  int32_t getValeurIndex(int32_t cle) const {
    const auto trouve = positions_.find(cle);
    return trouve == positions_.end() ? -1 : trouve->second;
  }

 private:
  std::map<int32_t, int32_t> positions_;
};

struct structMessage {
  int32_t numero = 0;
};

// Tokens replaced in label texts ("#NAME#" -> text).
class TStaticsManager {
 public:
  void AddTokenInCollection(const std::string& token, const std::string& text, int kind);
  // `text` with every known token, delimited by `delimiter`, replaced.
  std::string RemplaceTexte(const std::string& text, const std::string& delimiter) const;
  bool Has(const std::string& token) const { return tokens_.count(token) != 0; }

 private:
  struct Entry {
    std::string text;
    int kind;
  };
  std::map<std::string, Entry> tokens_;
};

class TModelAbstract {
 public:
  explicit TModelAbstract(TInfoFramework* info) : info_(info) {}
  virtual ~TModelAbstract() = default;
  TModelAbstract(const TModelAbstract&) = delete;
  TModelAbstract& operator=(const TModelAbstract&) = delete;

  // Host data to letters (values and label letters), and back.
  virtual void DonneesVersLettrage(structListeLettres* /*values*/, structListeLettres* /*labels*/) {}
  virtual void LettrageVersDonnees(structListeLettres* /*values*/, structListeLettres* /*labels*/) {}
  virtual void Calcul() {}
  virtual void Select(structListeLettres* /*list*/) {}
  virtual void Select(structListeLettres* /*list*/, TIndex) {}
  virtual int Controle(structListeLettres* list) { return Controle(list, TIndex()); }
  virtual int Controle(structListeLettres* /*list*/, TIndex) { return 0; }
  virtual void Update() {}
  virtual void Initialise() {}
  virtual void Termine() {}
  virtual char* DonneTexteMessage(structMessage* /*message*/, char** text) { return text != nullptr ? *text : nullptr; }
  virtual void MajLibelleStatic(structListeLettres* /*labels*/) {}
  virtual void setLettreFigeant(structListeLettres* /*list*/) {}
  // Replaces the known tokens in one letter's text.
  virtual void MajUnLibelle(structListeLettres* letter);

  TInfoFramework* getInfo() const { return info_; }
  TStaticsManager& getStaticsManager() { return statics_; }

 private:
  TInfoFramework* info_;
  TStaticsManager statics_;
};

// Commands that run one model operation each, through the invoker.
class TMgtModelCmd {
 public:
  explicit TMgtModelCmd(TModelAbstract* model) : model_(model) {}
  virtual ~TMgtModelCmd() = default;
  virtual void Execute() = 0;

 protected:
  TModelAbstract* model_;
};

class TMgtModelCmdDVL : public TMgtModelCmd {
 public:
  TMgtModelCmdDVL(TModelAbstract* model, structListeLettres* values, structListeLettres* labels)
      : TMgtModelCmd(model), values_(values), labels_(labels) {}
  void Execute() override { model_->DonneesVersLettrage(values_, labels_); }

 private:
  structListeLettres* values_;
  structListeLettres* labels_;
};

class TMgtModelCmdLVD : public TMgtModelCmd {
 public:
  TMgtModelCmdLVD(TModelAbstract* model, structListeLettres* values, structListeLettres* labels)
      : TMgtModelCmd(model), values_(values), labels_(labels) {}
  void Execute() override { model_->LettrageVersDonnees(values_, labels_); }

 private:
  structListeLettres* values_;
  structListeLettres* labels_;
};

class TMgtModelCmdCalcul : public TMgtModelCmd {
 public:
  using TMgtModelCmd::TMgtModelCmd;
  void Execute() override { model_->Calcul(); }
};

class TMgtModelCmdSelect : public TMgtModelCmd {
 public:
  TMgtModelCmdSelect(TModelAbstract* model, structListeLettres* list) : TMgtModelCmd(model), list_(list) {}
  void Execute() override { model_->Select(list_); }

 private:
  structListeLettres* list_;
};

class TMgtModelInvoker {
 public:
  virtual ~TMgtModelInvoker() = default;
  virtual void executeCommand(TMgtModelCmd& command) {
    ++executed_;
    command.Execute();
  }
  int Executed() const { return executed_; }

 private:
  int executed_ = 0;
};

// The run report a screen hands back to the host.
class TCompteRendu {
 public:
  void setAppele(int called) { appele_ = called; }
  int getAppele() const { return appele_; }
  bool isModified() const { return modified_; }
  void setModified(bool modified) { modified_ = modified; }

 private:
  int appele_ = 0;
  bool modified_ = false;
};
