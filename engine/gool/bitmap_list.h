// gool::bitmap_list: bitmaps cached by wide name, each made at most once per list by the
// derived list's factory; a failed creation is remembered as null.
#pragma once

#include "tool/containers/hash_table.h"
#include "tool/lock.h"
#include "tool/resource.h"
#include "tool/text/string.h"

namespace gool {

class bitmap;

class bitmap_list {
public:
  bitmap_list() : names_(32) {}
  virtual ~bitmap_list();
  bitmap_list(const bitmap_list&) = delete;
  bitmap_list& operator=(const bitmap_list&) = delete;

  tool::handle<bitmap> get(tool::wchars name, int flag);

protected:
  virtual tool::handle<bitmap> create(tool::wchars name, int flag) = 0;

  tool::mutex lock_;

private:
  // Name to dense index; the value at an index is that name's bitmap.
  tool::hash_table<tool::ustring, tool::handle<bitmap>> names_;
};

}  // namespace gool
