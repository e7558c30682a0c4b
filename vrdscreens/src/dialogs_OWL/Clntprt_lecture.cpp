// The print client window reads its report tree from the data registry
// through the report engine's reader, and takes the page dressing of the
// configuration.
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/ComboGadget.h"
#include "vrdengine/dim_page_edition.h"
#include "vrdengine/lecture_ywnstore.h"
#include "vrdscreens/edition_autonome.h"
#include "wyq/trace.h"

void TClientPrint::TraitementTypeDeRapport(bool bApercu) {
  wyq::Trace trace("TClientPrint::TraitementTypeDeRapport", "bApercu", bApercu);
  if (!ListEdition) ListEdition = std::make_unique<TGestionListEdition>();
  TGestionLectureYwnstoreEdition lecteur;
  lecteur.LireSelectRapport(IndexTypeRapport, bEditionTemporaire);
  if (lecteur.GetPresenceTypeRapportIYwnstore() && !bEditionTemporaire) {
    const bool perso = RacinePerso() && RacinePerso() == GetRoot();
    const TOptionLectElt options("", bOuvertureDialogue, false, false, perso, true, true, false, bEditionTemporaire,
                                 false);
    int32_t index = -1;
    if (lecteur.CreerListeElementsRapport(*ListEdition, options, index) != 0 && bApercu) {
      if (index != -1) {
        IndexTypeRapport = index;
        lecteur.LireSelectRapport(IndexTypeRapport, bEditionTemporaire);
      }
      // The report type the caller asked for wins over the one selected last.
      if (_index_demande != -1) IndexTypeRapport = _index_demande;
      ListeTypes = ListEdition->ListeTypes;
      TElementPrn* racine = IndexTypeRapport == 0 ? nullptr : ListEdition->TypeRapport(IndexTypeRapport);
      ListEdition->Racine = racine ? racine : ListeTypes->GetFirstChild();
      ListEdition->IndexTypeRapport = racine ? IndexTypeRapport : 0;
      if (TComboBoxGadget1* combo = ComboTypeRapport()) combo->SetElements(ListEdition->Racine, ListeTypes);
      ModeBtSelectionPerso = lecteur.LectureMODEBTSELECTIONPERSO(&EtatBtSelectionPerso);
    }
  } else {
    if (bEditionTemporaire) lecteur.CreerListeElementsRapportTemporaire(*ListEdition);
    SetPositionBoutonToutVoir(1);
  }
  SetRoot(ListEdition->Racine);
}

void TClientPrint::GetDimPageEdition() {
  wyq::Trace trace("TClientPrint::GetDimPageEdition");
  const vrdengine::PrintFlags flags = vrdengine::AppliqueDimPageEdition();
  PrintParams.BlancSurNoir = flags.BlancSurNoir;
  PrintParams.Color = flags.Color;
  PrintParams.EcritureTrame = flags.EcritureTrame;
}
