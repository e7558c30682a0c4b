/*
 * Reads the local clock once and builds both texts from that reading, so the short and long dates
 * cannot name different days around midnight.
 */
#include "date_jour.h"

#include <cstdio>
#include <ctime>

namespace vrd::detail {

DateJour date_du_jour() {
  static const char* const kMois[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                      "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const int jour = local.tm_mday;
  // tm_mon counts from 0 and tm_year from 1900: December 2026 arrives as 11 and 126, while kMois
  // is indexed with the 0-based month.
  const int mois = local.tm_mon + 1;
  const int annee = local.tm_year + 1900;
  char courte[32];
  std::snprintf(courte, sizeof courte, "%02d/%02d/%04d", jour, mois, annee);
  return {courte, std::to_string(jour) + " " + kMois[local.tm_mon] + " " + std::to_string(annee)};
}

}  // namespace vrd::detail
