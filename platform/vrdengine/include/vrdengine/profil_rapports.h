// The report trees that the report engine reads from the data registry, as
// a host writes them into a profile file.
//
// A profile file holds the registry's text export of the key
// "Edition/Dossier" of the setup domain (handle 4); the report component
// imports it under "Edition" before a dialog or an output run and exports it
// back afterwards (TWqrProfileReg::ImportYwnstore / ExportYwnstore). Under
// "Dossier":
//
//   SelectionRapport        integer  index (from 0) of the report type shown
//                                    first; its reference value is the
//                                    default choice
//   ModeBtSelectionPerso    integer  optional, the mode of the personal
//                                    selection button (1 when missing; 2: its
//                                    state is kept in EtatBtSelectionPerso)
//   EtatBtSelectionPerso    boolean  optional, that button's state
//   Rapports                key      one child key per report type, in order;
//                                    the child keys' own names are free
//     <rapport>             key
//       Nom                 string   the report's name: what
//                                    vrd::Vrd::getListeRapport answers, what
//                                    the report-type combo and the printed-file
//                                    preferences show
//       Elements            key      one child key per element of the report,
//                                    in order; names free
//         <element>         key      a chapter, or a document when it has an
//                                    "Identifiant" or is the table of contents
//           Titre           string   the title ('&' doubles as escape)
//           PresenceUser    boolean  optional (true): ticked
//           Presence        boolean  optional (true): false leaves the element
//                                    out of the report
//           Identifiant     key      a document's module: NomDll (string, such
//                                    as "vrdgraphs.dll", loaded by name) and
//                                    Numero (integer, the document's number in
//                                    that module)
//           ModeleTitre     string   optional: TITRE_INTEGRE (default),
//                                    TITRE_ISOLE (the title on a page of its
//                                    own), TITRE_CACHE (no title)
//           TypeImpression  string   optional: IMPRESSION_TOUJOURS (default)
//                                    or IMPRESSION_CONDITIONNELLE
//           Sommaire        boolean  optional (false): true makes the element
//                                    the report's table of contents, a
//                                    document (no Identifiant needed) whose
//                                    page the engine lays out: its title,
//                                    then each document's title with the
//                                    printed number of the page it starts on
//                                    (vrdengine/toc.h). Only one among the
//                                    report's top-level elements is made
//                                    again when the numbers change.
//           PageUtilisateur boolean  optional (false): true makes the element
//                                    a page the user added (printed-file
//                                    preferences), a document (no
//                                    Identifiant needed) of one page that
//                                    shows its title
//           Elements        key      a chapter's own elements, same layout
//       Defaut              key      optional: the report's elements as they
//                                    were before the user first changed them
//                                    (its default tree), same layout as
//                                    Elements
//
// The engine writes a report's elements anew whenever they change, the
// keys named E1, E2, ... by their position.
// The temporary report of a report made by program is the item list
// "RapportTemporaire" under "Dossier" that vrd::VisitorRapportTemporaire
// writes: items from 1 on, each with a key "Chapitre" holding Titre,
// PresenceUser, Presence, Identifiant, ModeleTitre and TypeImpression as
// above; consecutive items with the same title form one chapter, each item
// one document of that title.
#pragma once

namespace vrdengine::profil {

inline constexpr const char* kEdition = "Edition";
inline constexpr const char* kDossier = "Edition/Dossier";
inline constexpr const char* kSelectionRapport = "SelectionRapport";
inline constexpr const char* kModeBtSelectionPerso = "ModeBtSelectionPerso";
inline constexpr const char* kEtatBtSelectionPerso = "EtatBtSelectionPerso";
inline constexpr const char* kRapports = "Rapports";
inline constexpr const char* kNom = "Nom";
inline constexpr const char* kElements = "Elements";
inline constexpr const char* kDefaut = "Defaut";
inline constexpr const char* kTitre = "Titre";
inline constexpr const char* kPresenceUser = "PresenceUser";
inline constexpr const char* kPresence = "Presence";
inline constexpr const char* kIdentifiant = "Identifiant";
inline constexpr const char* kNomDll = "NomDll";
inline constexpr const char* kNumero = "Numero";
inline constexpr const char* kModeleTitre = "ModeleTitre";
inline constexpr const char* kTypeImpression = "TypeImpression";
inline constexpr const char* kSommaire = "Sommaire";
inline constexpr const char* kPageUtilisateur = "PageUtilisateur";
inline constexpr const char* kRapportTemporaire = "RapportTemporaire";
inline constexpr const char* kChapitre = "Chapitre";

inline constexpr const char* kTitreIntegre = "TITRE_INTEGRE";
inline constexpr const char* kTitreIsole = "TITRE_ISOLE";
inline constexpr const char* kTitreCache = "TITRE_CACHE";
inline constexpr const char* kImpressionToujours = "IMPRESSION_TOUJOURS";
inline constexpr const char* kImpressionConditionnelle = "IMPRESSION_CONDITIONNELLE";

}  // namespace vrdengine::profil
