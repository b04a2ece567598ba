// gool::icon::file_icon_list: the shell's icons of files at one size, cached by path. The list
// holds one of the shell's system image lists, obtained when it is made.
#pragma once

#include "gool/bitmap_list.h"

struct IImageList;

namespace gool::icon {

class file_icon_list : public bitmap_list {
public:
  // size_code: the shell's image-list size code (0 large, 1 small, 2 extra large, 4 jumbo).
  explicit file_icon_list(int size_code);
  ~file_icon_list() override;

  bool has_image_list() const { return image_list_ != nullptr; }

protected:
  // flag 0: the path need not exist; the shell answers from its name.
  tool::handle<bitmap> create(tool::wchars path, int flag) override;

private:
  IImageList* image_list_ = nullptr;
};

}  // namespace gool::icon
