// The pictures of the study tracking form: the headings' bullets, the
// "one folder up" image and the glyphs of its two image lists.
#pragma once

#include <vector>

#include "vcl/graphics.h"

namespace suivi_images {

// The 6 x 6 bullet before a heading.
TBitmap Puce();
// The 16 x 16 "one folder up" picture.
TBitmap DossierParent();
// The seven glyphs of the buttons' image list, in index order: folder, one
// folder up, search, stop, export, untick all (5), tick all (6).
std::vector<TBitmap> Boutons();
// The state images of the file list: a client file.
std::vector<TBitmap> Fichiers();

}  // namespace suivi_images
