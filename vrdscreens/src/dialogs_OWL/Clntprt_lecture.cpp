// The print client window reads its report tree from the data registry
// through the report engine's reader, and takes the page dressing of the
// configuration.
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/ComboGadget.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/habillage_sorties.h"
#include "vrdengine/lecture_ywnstore.h"
#include "wyq/trace.h"

void TClientPrint::TraitementTypeDeRapport(bool bApercu) {
  wyq::Trace trace("TClientPrint::TraitementTypeDeRapport", "bApercu", bApercu);
  TGestionListEdition& liste = *ListEdition;
  Lecteur->LireSelectRapport(liste.IndexTypeRapport, bEditionTemporaire);
  if (Lecteur->GetPresenceTypeRapportIYwnstore() && !bEditionTemporaire) {
    const bool perso = liste.RacinePerso && liste.RacinePerso == liste.Racine;
    const TOptionLectElt options("", bOuvertureDialogue, bSansChargement, false, perso, true, true, false,
                                 bEditionTemporaire, false);
    int32_t index = -1;
    if (Lecteur->CreerListeElementsRapport(liste, options, index) != 0 && bApercu) {
      if (index != -1) {
        liste.IndexTypeRapport = index;
        Lecteur->LireSelectRapport(liste.IndexTypeRapport, bEditionTemporaire);
      }
      // The report type the caller asked for wins over the one selected last.
      if (_index_demande != -1) liste.IndexTypeRapport = _index_demande;
      // The report type at the index, counted from 0: the child after the
      // index-th one; the first child for the index 0 or past the last type.
      TElementPrn* racine = EnfantApres(liste.ListeTypes, liste.IndexTypeRapport);
      liste.Racine = racine ? racine : liste.ListeTypes->GetFirstChild();
      if (TComboBoxGadget1* combo = ComboTypeRapport()) combo->SetElements(liste.Racine, liste.ListeTypes);
      ModeBtSelectionPerso = Lecteur->LectureMODEBTSELECTIONPERSO(&EtatBtSelectionPerso);
    }
  } else {
    if (bEditionTemporaire) Lecteur->CreerListeElementsRapportTemporaire(liste);
    SetPositionBoutonToutVoir(1);
  }
}

void TClientPrint::GetDimPageEdition() {
  wyq::Trace trace("TClientPrint::GetDimPageEdition");
  const vrdengine::PrintFlags flags = vrdscreens::AppliqueHabillage();
  PrintParams.BlancSurNoir = flags.BlancSurNoir;
  PrintParams.Color = flags.Color;
  PrintParams.EcritureTrame = flags.EcritureTrame;
}
