// What the image-list functions need of a list: its icon size and its pictures. The shell's
// system image lists implement it.
#pragma once

#include "commctrl.h"
#include "commoncontrols.h"

namespace winapi {

struct icon_image;

class image_list_object : public IImageList {
public:
  virtual int icon_size() const = 0;
  // The picture of image i at the list's size; null for an index the list does not hold.
  virtual const icon_image* picture(int i) = 0;

  static image_list_object* from(HIMAGELIST list) { return reinterpret_cast<image_list_object*>(list); }
};

}  // namespace winapi
