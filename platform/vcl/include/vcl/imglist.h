// Image lists: pictures of one size, reached by index (buttons' glyphs, a
// tree list's state images); and the Toolbar2000 package's image list.
#pragma once

#include <vector>

#include "vcl/controls.h"

enum class TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };

class TCustomImageList : public TComponent {
 public:
  using TComponent::TComponent;

  // The size of every picture of the list; set before the first one is added.
  int Width = 16;
  int Height = 16;
  TDrawingStyle DrawingStyle = TDrawingStyle::dsNormal;

  // Appends a picture and gives its index; a picture of another size is
  // refused (-1).
  int Add(const TBitmap& image);
  int Count() const { return static_cast<int>(images_.size()); }
  // Copies the picture at `index` into `image`; false (and `image` left as
  // it was) when there is none.
  bool GetBitmap(int index, TBitmap& image) const;

 private:
  std::vector<TBitmap> images_;
};

class TImageList : public TCustomImageList {
 public:
  using TCustomImageList::TCustomImageList;
};

// Toolbar2000's image list.
class TTBImageList : public TImageList {
 public:
  using TImageList::TImageList;
};
