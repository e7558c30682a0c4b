#include "dialogs_OWL/habillage_sorties.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vrdengine/document_properties.h"
#include "vrdpagefmt/page_dims.h"
#include "wyq/trace.h"

namespace vrdscreens {
namespace {

// The page dressing as the engine holds it: every value the configuration's
// dressing sets (vrdengine::AppliqueDimPageEdition).
struct HabillageMoteur {
  vrd::Dimension haut, bas, gauche, droite, pied;
  int32_t premier_numero = 1;
  bool numerotation = true;
  std::string entete;
  FooterRTF pied_de_page;
  std::string fond_portrait, fond_paysage;
  int32_t orientation = 0;
};

HabillageMoteur Releve() {
  const PageDims& dims = PageDims::GetInstance();
  const TDocumentProperties& proprietes = TDocumentProperties::getInstance();
  return {dims.get_margin_top(),
          dims.get_margin_bottom(),
          dims.get_margin_left(),
          dims.get_margin_right(),
          dims.get_margin_Footer(),
          proprietes.get_start_page_number(),
          proprietes.getNumberPages(),
          proprietes.getHeaderContent(),
          proprietes.getFooter(),
          proprietes.get_default_background(),
          proprietes.get_default_background_paysage(),
          proprietes.get_default_orientation()};
}

// The observers of the document properties hear of it once.
void Remet(HabillageMoteur habillage) {
  TDocumentProperties& proprietes = TDocumentProperties::getInstance();
  PageDims& dims = PageDims::GetInstance();
  Subject<Observer>::NotifyBlocker blocker(proprietes);
  dims.set_margin_top(habillage.haut);
  dims.set_margin_bottom(habillage.bas);
  dims.set_margin_left(habillage.gauche);
  dims.set_margin_right(habillage.droite);
  dims.set_margin_Footer(habillage.pied);
  proprietes.setStartPageNumber(habillage.premier_numero);
  proprietes.setNumberPages(habillage.numerotation);
  proprietes.setHeaderContent(habillage.entete);
  proprietes.setFooter(std::move(habillage.pied_de_page));
  proprietes.set_default_background(habillage.fond_portrait);
  proprietes.set_default_background_paysage(habillage.fond_paysage);
  proprietes.set_default_orientation(habillage.orientation);
}

// The outputs running now; of those, the ones the windows opened inside an
// output were opened in (the window opened last among them counts).
int32_t g_sorties = 0;
int32_t g_sorties_englobantes = 0;
// Since that window was made: whether a dressing waits for its outputs to
// end, and whether one was handed to the engine.
bool g_en_attente = false;
bool g_appliquee = false;

// The windows opened inside an output, in the order they were made.
std::vector<HabillageDeFenetre*>& Imbriquees() {
  static auto* const fenetres = new std::vector<HabillageDeFenetre*>;  // never destroyed, as the windows' list
  return *fenetres;
}

}  // namespace

struct HabillageDeFenetre::Englobante {
  HabillageMoteur habillage;
  int32_t sorties_englobantes;
  bool en_attente;
  bool appliquee;
};

vrdengine::PrintFlags AppliqueHabillage() {
  wyq::Trace trace("vrdscreens::AppliqueHabillage", "sorties", g_sorties, "englobantes", g_sorties_englobantes);
  if (g_sorties == g_sorties_englobantes) {
    const vrdengine::PrintFlags flags = vrdengine::AppliqueDimPageEdition();
    g_appliquee = true;
    return flags;
  }
  g_en_attente = true;
  return vrdengine::PrintFlagsDeConfig();
}

HabillageDeSortie::HabillageDeSortie() { ++g_sorties; }

HabillageDeSortie::~HabillageDeSortie() {
  if (--g_sorties > g_sorties_englobantes || !g_en_attente) return;
  // Left waiting when the engine could not take it (out of memory): the
  // next one hands it over.
  try {
    vrdengine::AppliqueDimPageEdition();
    g_en_attente = false;
    g_appliquee = true;
  } catch (...) {
  }
}

HabillageDeFenetre::HabillageDeFenetre() {
  if (g_sorties == g_sorties_englobantes) return;
  std::vector<HabillageDeFenetre*>& imbriquees = Imbriquees();
  imbriquees.reserve(imbriquees.size() + 1);
  _englobante.reset(new Englobante{Releve(), g_sorties_englobantes, g_en_attente, g_appliquee});
  imbriquees.push_back(this);
  g_sorties_englobantes = g_sorties;
  g_en_attente = false;
  g_appliquee = false;
}

HabillageDeFenetre::~HabillageDeFenetre() {
  if (!_englobante) return;
  std::vector<HabillageDeFenetre*>& imbriquees = Imbriquees();
  const auto place = std::find(imbriquees.begin(), imbriquees.end(), this);
  if (place == imbriquees.end()) return;
  Englobante& englobante = *_englobante;
  if (place + 1 != imbriquees.end()) {
    // A window opened inside this one lives on: it gives the engine back
    // what this one kept, when it goes, and the configuration's dressing
    // once the output is over.
    Englobante& suivante = *(*(place + 1))->_englobante;
    suivante.sorties_englobantes = englobante.sorties_englobantes;
    suivante.en_attente = true;
    suivante.appliquee = englobante.appliquee;
    std::swap(suivante.habillage, englobante.habillage);
    imbriquees.erase(place);
    return;
  }
  imbriquees.pop_back();
  // The configuration's dressing went to the engine, or waits, while this
  // window lived: the output it was opened in ends dressed as it began, and
  // the engine takes the configuration's dressing once that output is over.
  const bool changee = g_en_attente || g_appliquee;
  g_sorties_englobantes = englobante.sorties_englobantes;
  g_en_attente = englobante.en_attente || changee;
  g_appliquee = englobante.appliquee;
  if (!changee) return;
  try {
    Remet(std::move(englobante.habillage));
  } catch (...) {
    // Out of memory: the engine takes the configuration's dressing once the
    // output is over.
  }
}

}  // namespace vrdscreens
