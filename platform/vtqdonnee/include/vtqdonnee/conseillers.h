// The adviser's payment and tax-advice values of a study record, laid out as
// the host lays them out (offsets from the start of each block).
#pragma once

#include <cstddef>
#include <cstdint>

struct TPaiementConseil {
  double ImpotPrec;
  int16_t Regime;
  // Keeps bytes 10 and 11 occupied. Without it MoisDerPaie would slide from 12 to 10, and the
  // check below would still pass because alignment keeps Impot at 16.
  int16_t Inutilise;
  int16_t MoisDerPaie;
  double Impot;
  int16_t Modul;
  int16_t MoisModul;
  double ImpotEstiDGI;
  int16_t InterSurVers;
  int16_t MoisChangeReg;
  int16_t ModuleVisite;
};

struct TConseilFiscal {
  int32_t AnneeInvDef;
  int32_t InvDef;
  int16_t SelCbDef;
  int32_t AnneeProdFin;
  int32_t InvFin;
  int16_t SelCb1Fin;
  int16_t SelCb2Fin;
  double TauxFin1;
  double TauxFin2;
  int32_t AnneeInvOpti;
  int32_t InvOpti;
  int16_t SelCbOpti;
  int32_t AnneeDepDef;
  int32_t InvDepDef;
  int16_t SelCbDepDef;
  int32_t FraisReelsJust;
  int32_t FraisReelsJustCli;
  int32_t FraisReelsJustConj;
  int32_t FraisRembCli;
  int32_t FraisRembConj;
};

static_assert(offsetof(TPaiementConseil, Impot) == 16 && offsetof(TPaiementConseil, ImpotEstiDGI) == 32 &&
                  offsetof(TPaiementConseil, ModuleVisite) == 44,
              "payment block as the host lays it out");
// The offsets rely on natural alignment: SelCbDef ends at 10 and two bytes of padding bring
// AnneeProdFin to 12, while SelCb1Fin and SelCb2Fin fill 20 to 23 so that TauxFin1 starts at 24
// without any. Packing the struct or changing a field's width breaks the match.
static_assert(offsetof(TConseilFiscal, AnneeProdFin) == 12 && offsetof(TConseilFiscal, TauxFin1) == 24 &&
                  offsetof(TConseilFiscal, AnneeDepDef) == 52 && offsetof(TConseilFiscal, FraisRembConj) == 80,
              "advice block as the host lays it out");
