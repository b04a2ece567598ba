// gool::cursor: the cursor the view shows over an element. Stock cursors (the system's shapes,
// the program's drag cursors and "no cursor") are made once per process; others come from
// cursor files or bitmaps fetched by documents.
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "tool/resource.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

struct HICON__;

namespace gool {

class bitmap;

class cursor : public tool::resource {
public:
  static constexpr int stock_count = 17;

  cursor(int stock_index, HICON__* handle, tool::chars url);
  ~cursor() override;
  cursor(const cursor&) = delete;
  cursor& operator=(const cursor&) = delete;

  tool::chars get_type_name() const override;

  // 0 to 13 the system cursors, 14 and 15 the program's "DRAG-COPY" and "DRAG-MOVE", 16 no
  // cursor (null handle); null above 16. The same object for every request of an index.
  static cursor* stock(int index);
  // The default cursor, with no shape: what a declared "inherit" stores in a style's cursor.
  static cursor* inherit_marker();
  static void build_inherit_marker();
  static void release_inherit_marker();
  // A cursor file (.cur, .ani) or, failing that, an image with the hot spot at (0, 0).
  static tool::handle<cursor> from_bytes(tool::bytes data, tool::chars url);
  static tool::handle<cursor> from_bitmap(bitmap* bmp, point hot_spot, tool::chars url);
  // The arrow cursor's picture (premultiplied) and hot spot; null when it cannot be read.
  static tool::handle<bitmap> arrow_bitmap(point& hot_spot);

  int32_t stock_index;
  tool::string url;
  HICON__* handle;
};

}  // namespace gool
