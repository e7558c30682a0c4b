/*
 * Keeps images of one fixed size; the index Add returns is the one GetBitmap takes.
 */
#include "vcl/imglist.h"

int TCustomImageList::Add(const TBitmap& image) {
  if (image.Width() != Width || image.Height() != Height) return -1;
  images_.push_back(image);
  return Count() - 1;
}

bool TCustomImageList::GetBitmap(int index, TBitmap& image) const {
  if (index < 0 || index >= Count()) return false;
  image = images_[static_cast<size_t>(index)];
  return true;
}
