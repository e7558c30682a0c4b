/*
 * Builds the form's small pictures in memory from text drawings, one character a pixel, so no
 * image file is loaded. dessin() sizes a bitmap from the text, fills it with its transparent
 * colour and has recouvre() paint the letters over it. recouvre() also serves to lay a second
 * drawing over a finished picture, which is how the arrow and the green ticks are added. Every
 * call draws anew and no state is shared. The order of the returned vectors matters, since callers
 * pick a picture by its index.
 */
#include "Tsuivietudes_images.h"

#include <initializer_list>
#include <string>

namespace suivi_images {

namespace {

// One character a pixel: '.' leaves the pixel as it is, K black, W white,
// N navy, Y yellow, G green, R red.
TColor couleur(char c) {
  switch (c) {
    case 'W': return clWhite;
    case 'N': return clNavy;
    // TColor keeps red in the lowest byte and blue in the third, so yellow is 0x00FFFF and red
    // 0x0000FF, the reverse of the usual web order.
    case 'Y': return 0x00FFFF;
    case 'G': return 0x008000;
    case 'R': return 0x0000FF;
    // Serves K, but also any letter not listed above, so a mistyped character shows up as a black
    // pixel. The '.' does not get here: recouvre() skips it.
    default: return clBlack;
  }
}

// Draws `lignes` over `image` from its top left corner.
void recouvre(TBitmap& image, std::initializer_list<const char*> lignes) {
  // Rows left out at the bottom stay untouched: the ticks are 14 lines over a 16-line picture. The
  // lines must fit inside the image, as no bound is tested here.
  int y = 0;
  for (const char* ligne : lignes) {
    for (int x = 0; ligne[x] != '\0'; ++x) {
      if (ligne[x] != '.') image.SetPixel(x, y, couleur(ligne[x]));
    }
    ++y;
  }
}

// A picture as wide as its first line, the background showing through its '.'.
TBitmap dessin(std::initializer_list<const char*> lignes) {
  // Testing for an empty list first avoids reading a first line that does not exist; the result is
  // then a 0 x 0 picture. The other lines should be as long as the first, which alone sets the
  // width.
  const int largeur = lignes.size() == 0 ? 0 : static_cast<int>(std::string(*lignes.begin()).size());
  const int hauteur = static_cast<int>(lignes.size());
  TBitmap image(largeur, hauteur);
  image.Transparent = true;
  for (int y = 0; y < hauteur; ++y) {
    // Pixels that keep this colour are see-through. The fill has to come before recouvre(), as it
    // would otherwise wipe out the drawing.
    for (int x = 0; x < largeur; ++x) image.SetPixel(x, y, image.TransparentColor);
  }
  recouvre(image, lignes);
  return image;
}

TBitmap dossier() {
  return dessin({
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

// The folder with an arrow pointing up out of it.
TBitmap DossierParent() {
  TBitmap image = dossier();
  // The arrow's tip is at column 10 of the top row and its shaft runs down to row 7, counting from
  // 0. It overwrites the folder's top edge at row 5 and so seems to come out of it.
  recouvre(image, {
                      "..........G.....",
                      ".........GGG....",
                      "........GGGGG...",
                      ".......GGGGGGG..",
                      "..........G.....",
                      "..........G.....",
                      "..........G.....",
                      "..........G.....",
                  });
  return image;
}

std::vector<TBitmap> Boutons() {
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
  // Relies on the copy having pixels of its own; if they were shared, the ticks would appear in
  // the unticked glyph too. The second tick is the first one moved 7 pixels right and 7 down, like
  // the boxes.
  TBitmap coche = decoche;
  recouvre(coche, {
                      "................",
                      "................",
                      "................",
                      "......G.........",
                      "..G..G..........",
                      "...GG...........",
                      "....G...........",
                      "................",
                      "................",
                      "................",
                      ".............G..",
                      ".........G..G...",
                      "..........GG....",
                      "...........G....",
                  });
  // The form asks for positions 5 and 6 by number, so a new glyph belongs at the end; one inserted
  // earlier would shift them.
  return {dossier(), DossierParent(), recherche, arret, exporte, decoche, coche};
}

// A single picture, so 0 is the only valid state index for the file list.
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
