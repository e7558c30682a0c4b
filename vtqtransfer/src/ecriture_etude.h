// One write of the study: a save, an export, or a section writer the host
// calls on its own, from the first writer called to its end, whatever
// writers it runs inside. The study changes only once that write has
// succeeded, and then as the writers say:
// - the GUIDs the forms are written under are chosen before any is written,
//   and the forms take the new ones at the end;
// - what the writers move as they write (the current element of a list, the
//   current household) stays moved, and is put back should the write fail.
//
// The GUIDs: a form without one (less than two characters, which no reader
// takes as a GUID) gets a new one. So does a form of the declarations walk
// (each household's 2042, 2044, 2047, 2074 and year-N shield, then the
// 2725) that holds, as the text carries it, the GUID of a form before it in
// the walk (a household the host copied, one GUID given to two forms): the
// households list their declarations by these GUIDs, and two forms under one
// would be read into each other's place. The year N-1 shield, which travels
// with the year-N one, follows it when it had the same GUID or none. The
// walk's choice is made over the whole study the first time any of its
// forms is asked for, so that the households and the declarations, written
// by one writer or by two, list and write the same ids.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formulaires_communs.h"
#include "wyqmisc/wyqmisc.h"

class TDonneeVestra;

namespace vtqtransfer {

class EcritureEtude {
 public:
  // Opens the write, or joins the one an enclosing writer opened (`place`
  // designates it while it lasts).
  EcritureEtude(EcritureEtude*& place, TDonneeVestra& donnee);
  // A write left without Reussie puts back what it moved.
  ~EcritureEtude();
  EcritureEtude(const EcritureEtude&) = delete;
  EcritureEtude& operator=(const EcritureEtude&) = delete;

  // The writer has succeeded: when it opened the write, the forms take the
  // GUIDs made for them and what was moved stays so.
  void Reussie();

  // The GUID a form of the declarations walk is written under (a year-N
  // shield's serves both years).
  template <class Formulaire>
  std::string GuidDuParcours(Formulaire& formulaire) {
    EcritureEtude& e = Ouverte();
    if (!e.parcours_) e.ChoisitGuidsDuParcours();
    return e.Prend(&formulaire);
  }
  // The GUID of a form outside the walk (the 2035, the 2072): its own, or a
  // new one when it has none.
  template <class Formulaire>
  std::string Guid(Formulaire& formulaire) {
    EcritureEtude& e = Ouverte();
    if (e.guids_.count(&formulaire) == 0) {
      std::string guid = formulaire.getGuid().c_str();
      GuidChoisi choisi;
      if (!EstGuid(guid)) {
        guid = KLB::GenerateStringGUID();
        choisi.pose = [&formulaire, guid] { formulaire.setGuid(guid); };
      }
      choisi.guid = guid;
      e.guids_.emplace(&formulaire, std::move(choisi));
    }
    return e.Prend(&formulaire);
  }

  // `remet` puts back what the writer is about to move; it runs should the
  // write fail, after those noted later.
  void ARemettre(std::function<void()> remet);

 private:
  struct GuidChoisi {
    std::string guid;
    std::function<void()> pose;  // gives the form its new GUID, null for a form that keeps its own
    bool ecrit = false;          // asked for by a writer: the form takes it when the write succeeds
  };
  EcritureEtude& Ouverte() { return englobante_ != nullptr ? *englobante_ : *this; }
  void ChoisitGuidsDuParcours();
  const std::string& Prend(const void* formulaire);

  EcritureEtude*& place_;
  EcritureEtude* englobante_;
  TDonneeVestra& donnee_;
  bool reussie_ = false;
  bool parcours_ = false;
  std::unordered_map<const void*, GuidChoisi> guids_;
  std::vector<std::function<void()>> aRemettre_;
};

}  // namespace vtqtransfer
