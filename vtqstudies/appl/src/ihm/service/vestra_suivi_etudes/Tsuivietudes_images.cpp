#include "Tsuivietudes_images.h"

#include <initializer_list>
#include <string>

namespace suivi_images {

namespace {

// One character a pixel: '.' lets the background show (the bitmap's
// transparent colour), K black, W white, N navy, Y yellow, G green, R red.
TColor couleur(char c) {
  switch (c) {
    case '.': return clFuchsia;
    case 'W': return clWhite;
    case 'N': return clNavy;
    case 'Y': return 0x00FFFF;
    case 'G': return 0x008000;
    case 'R': return 0x0000FF;
    default: return clBlack;
  }
}

TBitmap dessin(std::initializer_list<const char*> lignes) {
  const int largeur = lignes.size() == 0 ? 0 : static_cast<int>(std::string(*lignes.begin()).size());
  TBitmap image(largeur, static_cast<int>(lignes.size()));
  image.Transparent = true;
  image.TransparentColor = clFuchsia;
  int y = 0;
  for (const char* ligne : lignes) {
    for (int x = 0; x < largeur && ligne[x] != '\0'; ++x) image.SetPixel(x, y, couleur(ligne[x]));
    ++y;
  }
  return image;
}

}  // namespace

TBitmap Puce() {
  return dessin({
      ".NNNN.",
      "NNNNNN",
      "NNNNNN",
      "NNNNNN",
      "NNNNNN",
      ".NNNN.",
  });
}

TBitmap DossierParent() {
  return dessin({
      "..........G.....",
      ".........GGG....",
      "........GGGGG...",
      ".......GGGGGGG..",
      ".KKKKK....G.....",
      "KYYYYYK...G.....",
      "KYYYYYYKKKGKKKK.",
      "KYYYYYYYYYGYYYK.",
      "KYYYYYYYYYYYYYK.",
      "KYYYYYYYYYYYYYK.",
      "KYYYYYYYYYYYYYK.",
      "KYYYYYYYYYYYYYK.",
      "KYYYYYYYYYYYYYK.",
      "KYYYYYYYYYYYYYK.",
      "KKKKKKKKKKKKKKK.",
      "................",
  });
}

std::vector<TBitmap> Boutons() {
  const TBitmap dossier = dessin({
      "................",
      "................",
      "................",
      ".KKKKK..........",
      "KYYYYYK.........",
      "KYYYYYYKKKKKKKK.",
      "KYYYYYYYYYYYYYK.",
      "KYYYYYYYYYYYYYK.",
      "KYYYYYYYYYYYYYK.",
      "KYYYYYYYYYYYYYK.",
      "KYYYYYYYYYYYYYK.",
      "KYYYYYYYYYYYYYK.",
      "KYYYYYYYYYYYYYK.",
      "KKKKKKKKKKKKKKK.",
      "................",
      "................",
  });
  const TBitmap recherche = dessin({
      "................",
      "....KKKK........",
      "...KWWWWK.......",
      "..KWWWWWWK......",
      "..KWWWWWWK......",
      "..KWWWWWWK......",
      "..KWWWWWWK......",
      "...KWWWWK.......",
      "....KKKKKK......",
      ".........KK.....",
      "..........KK....",
      "...........KK...",
      "............KK..",
      ".............K..",
      "................",
      "................",
  });
  const TBitmap arret = dessin({
      "................",
      ".....RRRRRR.....",
      "....RRRRRRRR....",
      "...RRRRRRRRRR...",
      "..RRRRRRRRRRRR..",
      "..RRRRRRRRRRRR..",
      "..RRRRRRRRRRRR..",
      "..RWWWWWWWWWWR..",
      "..RWWWWWWWWWWR..",
      "..RRRRRRRRRRRR..",
      "..RRRRRRRRRRRR..",
      "..RRRRRRRRRRRR..",
      "...RRRRRRRRRR...",
      "....RRRRRRRR....",
      ".....RRRRRR.....",
      "................",
  });
  const TBitmap exporte = dessin({
      "................",
      ".KKKKKKK........",
      ".KWWWWWKK.......",
      ".KWWWWWKWK......",
      ".KWWWWWKKKK.....",
      ".KWWWWWWWWK.....",
      ".KWWWWWWWWK.G...",
      ".KWWWWWWWWK.GG..",
      ".KWWGGGGGGGGGGG.",
      ".KWWWWWWWWK.GG..",
      ".KWWWWWWWWK.G...",
      ".KWWWWWWWWK.....",
      ".KWWWWWWWWK.....",
      ".KKKKKKKKKK.....",
      "................",
      "................",
  });
  const TBitmap decoche = dessin({
      "................",
      ".KKKKKKK........",
      ".KWWWWWK........",
      ".KWWWWWK........",
      ".KWWWWWK........",
      ".KWWWWWK........",
      ".KWWWWWK........",
      ".KKKKKKK........",
      "........KKKKKKK.",
      "........KWWWWWK.",
      "........KWWWWWK.",
      "........KWWWWWK.",
      "........KWWWWWK.",
      "........KWWWWWK.",
      "........KKKKKKK.",
      "................",
  });
  const TBitmap coche = dessin({
      "................",
      ".KKKKKKK........",
      ".KWWWWWK........",
      ".KWWWWGK........",
      ".KGWWGWK........",
      ".KWGGWWK........",
      ".KWWGWWK........",
      ".KKKKKKK........",
      "........KKKKKKK.",
      "........KWWWWWK.",
      "........KWWWWGK.",
      "........KGWWGWK.",
      "........KWGGWWK.",
      "........KWWGWWK.",
      "........KKKKKKK.",
      "................",
  });
  return {dossier, DossierParent(), recherche, arret, exporte, decoche, coche};
}

std::vector<TBitmap> Fichiers() {
  return {dessin({
      "................",
      "..KKKKKKKK......",
      "..KWWWWWWKK.....",
      "..KWWWWWWKWK....",
      "..KWWWWWWKKKK...",
      "..KWWWWWWWWWK...",
      "..KWNNNNNNWWK...",
      "..KWWWWWWWWWK...",
      "..KWNNNNNNWWK...",
      "..KWWWWWWWWWK...",
      "..KWNNNNNWWWK...",
      "..KWWWWWWWWWK...",
      "..KWWWWWWWWWK...",
      "..KKKKKKKKKKK...",
      "................",
      "................",
  })};
}

}  // namespace suivi_images
