/*
 * Turns the first study of a request into short French messages, each handed to AddError with a
 * severity of ERR, WAR or INF. Mapping drives the run: it stops at one ERR message when there is
 * no study, else it reports the counts gathered by ScanEtude. It then passes the flux and stock
 * lists, where the study has them, to BilanFlux and BilanAvoirs, which add one message per entry.
 */
#include "BilanEtude.h"

#include <cstdio>
#include <vector>

namespace {

std::string montant(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The rhythm of a periodicity index (0 month, 1 quarter, 2 half-year, 3 year).
std::string rythme(int16_t periodicite) {
  // The order follows the index, so 1 gives " par trimestre"; an index outside 0 to 3 gives an
  // empty text, which callers can append as it is.
  static const char* const kRythmes[] = {" par mois", " par trimestre", " par semestre", " par an"};
  return periodicite >= 0 && periodicite < 4 ? kRythmes[periodicite] : "";
}

}  // namespace

void BilanEtude::Mapping(QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type& out) {
  // The answer is a new document holding the request's service frame.
  SetModeCreation(true);
  EcrireServiceIsole(in, out);
  if (!in.Hasetudes() || !in.Getetudes().Hasetude()) {
    AddError("La requête ne contient aucune étude.", "ERR");
    return;
  }
  QMX_mapping::Cetude_type etude = in.Getetudes().GetetudeAt(0);
  std::vector<ID> stocks, fluxs, personnes;
  ScanEtude(etude, stocks, fluxs, personnes);
  AddError("Étude " + std::string(etude.Getid()) + " : " + std::to_string(personnes.size()) +
               " personne(s), " + std::to_string(stocks.size()) + " avoir(s), " +
               std::to_string(fluxs.size()) + " flux.",
           "INF");
  if (etude.Hasfluxs()) {
    QMX_mapping::Cfluxs_type list = etude.Getfluxs();
    BilanFlux(list);
  }
  if (etude.Hasstocks()) {
    QMX_mapping::Cstocks_type list = etude.Getstocks();
    BilanAvoirs(list);
  }
}

void BilanEtude::BilanFlux(QMX_mapping::Cfluxs_type& fluxs) {
  for (int i = 0; i < fluxs.GetfluxCount(); ++i) {
    QMX_mapping::Cflux_type flux = fluxs.GetfluxAt(i);
    const std::string id = flux.Hasid() ? std::string(flux.Getid()) : "?";
    // The -1 stands for "no amount": it stays when the flux has no evaluation, while an amount of
    // 0 is still reported as 0.00.
    double valeur = -1, taux = 0, indexation = 0, precompte = 0;
    int32_t moisPrecompte = 0, moisDiffere = 0;
    if (flux.Hasevaluation()) {
      QMX_mapping::Cevaluation_type evaluation = flux.Getevaluation();
      GetEvaluation(evaluation, valeur, taux, indexation, precompte, moisPrecompte, moisDiffere);
    }
    wyq::Date debut, fin;
    // 4 lies just past the last rhythm, so a flux without an echeance gets no " par ..." suffix.
    int16_t periodicite = 4;
    if (flux.Hasecheance()) {
      QMX_mapping::CecheanceType echeance = flux.Getecheance();
      getInfoEcheance(echeance, debut, fin, periodicite);
    }
    if (valeur < 0) {
      AddError("Le flux " + id + " (" + getModeleFlux(flux) + ") n'a pas de montant.", "WAR");
      // One flux without an amount gets its warning and the loop goes on to the next.
      continue;
    }
    std::string texte = "Flux " + id + " (" + getModeleFlux(flux) + ") : " + montant(valeur) + " €" +
                        rythme(periodicite);
    if (!debut.IsNull()) texte += " depuis le " + debut.str(wyq::Date::kFormatISO);
    AddError(texte + ".", "INF");
  }
}

void BilanEtude::BilanAvoirs(QMX_mapping::Cstocks_type& stocks) {
  for (int i = 0; i < stocks.GetstockCount(); ++i) {
    QMX_mapping::Cstock_type stock = stocks.GetstockAt(i);
    const std::string id = stock.Hasid() ? std::string(stock.Getid()) : "?";
    const std::string modele = getModeleFinancier(stock);
    std::string texte = "Avoir " + id + " (" + modele + ")";
    // Only a model with a nonzero answer here is worded as an insurance contract, and only then is
    // ID_CLIENT looked up among the insured.
    if (StockMustBeDivideUp(modele) != 0) {
      texte += AssureCible(stock, ID_CLIENT) ? " : contrat d'assurance, le client est assuré."
                                             : " : contrat d'assurance, le client n'est pas assuré.";
    } else {
      texte += ".";
    }
    AddError(texte, "INF");
  }
}
