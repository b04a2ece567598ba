// A litehtml host that measures text with HarfBuzz on the test suite's DejaVu Sans faces (the
// bold face from weight 600), so that litehtml breaks lines at the widths the engine shapes.
#pragma once

#include <hb.h>

#include <cmath>

#include "litehtml_container.h"

// Overrides the three font calls and inherits the rest. The constructor loads both faces once;
// create_font scales a new font from one of them and hands out its pointer as the handle, which
// text_width casts back to shape with and delete_font releases. Every measurement reuses one
// buffer, so calls must not overlap.
class harfbuzz_container : public quiet_container {
public:
  harfbuzz_container()
      : regular_(load_face("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")),
        bold_(load_face("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")) {}
  ~harfbuzz_container() {
    hb_buffer_destroy(buffer_);
    hb_face_destroy(regular_);
    hb_face_destroy(bold_);
  }
  harfbuzz_container(const harfbuzz_container&) = delete;
  harfbuzz_container& operator=(const harfbuzz_container&) = delete;

  litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style, unsigned int,
                                 litehtml::font_metrics* fm) override {
    hb_font_t* font = hb_font_create(weight >= 600 ? bold_ : regular_);
    // 64 units to the pixel, so size 16 makes an em 1024 units and advances keep their fractions.
    hb_font_set_scale(font, size * 64, size * 64);
    if (fm) {
      hb_font_extents_t e{};
      hb_font_get_h_extents(font, &e);
      fm->ascent = int(std::lround(e.ascender / 64.0));
      // HarfBuzz gives a descender below the baseline as negative; litehtml takes it as a positive
      // distance.
      fm->descent = int(std::lround(-e.descender / 64.0));
      fm->height = fm->ascent + fm->descent + int(std::lround(e.line_gap / 64.0));
      fm->x_height = size / 2;
    }
    return reinterpret_cast<litehtml::uint_ptr>(font);
  }
  void delete_font(litehtml::uint_ptr font) override { hb_font_destroy(reinterpret_cast<hb_font_t*>(font)); }
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override {
    hb_buffer_clear_contents(buffer_);
    hb_buffer_add_utf8(buffer_, text, -1, 0, -1);
    hb_buffer_guess_segment_properties(buffer_);
    hb_shape(reinterpret_cast<hb_font_t*>(font), buffer_, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_position_t* at = hb_buffer_get_glyph_positions(buffer_, &count);
    int64_t width = 0;
    for (unsigned int i = 0; i < count; ++i) width += at[i].x_advance;
    // Rounds the summed advances once, to the nearest pixel: 660 units give 692 / 64 = 10.
    return int((width + 32) / 64);
  }

private:
  static hb_face_t* load_face(const char* path) {
    hb_blob_t* blob = hb_blob_create_from_file(path);
    hb_face_t* face = hb_face_create(blob, 0);
    // The face holds its own reference to the blob; an unreadable file gives an empty blob, not
    // null.
    hb_blob_destroy(blob);
    return face;
  }
  hb_face_t* regular_;
  hb_face_t* bold_;
  hb_buffer_t* buffer_ = hb_buffer_create();
};
