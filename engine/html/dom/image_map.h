// Image maps: one picture (a sprite sheet, with versions for several screen resolutions) cut
// into a grid of cells with named areas, and the fragments that show one cell or area of it.
// Both are images, so they draw and size like any picture; a fragment may be mirrored,
// transposed or filtered and keeps its cell.
#pragma once

#include <cstdint>

#include "gool/image.h"
#include "gool/image_filter.h"
#include "html/dom/image_rec.h"
#include "tool/containers/array.h"
#include "tool/containers/hash_table.h"
#include "tool/value/value.h"

namespace html {

class document;

// One source of a map definition: the absolute URL and its pixels per inch (0: any).
struct image_map_source_def {
  tool::string url;
  int32_t resolution = 0;
};

// What a map and its fragments draw alike: a part of the picture they show, taken from where
// their own part begins in it.
class image_map_part : public gool::image {
public:
  void draw(gool::graphics* gx, gool::rectf dst, gool::rect src, uint8_t opacity) override;
  void draw_in_rect(gool::graphics* gx, gool::rect dst, gool::rect src, uint8_t opacity) override;
  bool get_uniform_color(gool::rect area, gool::argb& color) override;

protected:
  // The picture drawn from, with the top-left corner of the part in it; null without one.
  virtual tool::handle<gool::image> shown_picture(gool::point& origin) const = 0;
};

class image_map : public image_map_part {
public:
  // A source without a resolution suits every screen and sorts last.
  static constexpr int32_t any_resolution = INT32_MAX;
  struct source {
    image_ref picture;
    int32_t resolution = any_resolution;
  };

  // The map of a definition, with its sources taken from the document's image records; null
  // when an item breaks the rules (an unknown shape, a cell or area outside the grid). Columns
  // and rows are raised to at least 1 in place.
  static tool::handle<image_map> build(document& d, tool::slice<image_map_source_def> sources, int32_t& columns,
                                       int32_t& rows, tool::slice<tool::value> items);

  static const void* type_id();
  const void* get_type_id() const override { return type_id(); }
  bool is_of_type(const void* id) const override { return id == type_id(); }
  tool::chars get_type_name() const override { return tool::chars("html.image_map"); }

  // The source that suits the resolution of the calling thread's view (else the screen's):
  // the first whose resolution is at least that, else the last; null without sources.
  const source* current_source() const;
  gool::image* current_picture() const;
  // The named area in cells; false for an unknown name. The empty name is the whole grid.
  bool find_area(tool::wchars name, gool::rect& out) const;

  bool is_valid() override;
  bool has_alpha() const override;
  tool::handle<gool::bitmap> render_to_bitmap(const void* owner, gool::size sz) override;
  void draw_nine_part(gool::graphics* gx, gool::rect dst, const gool::nine_part& margins, gool::rect src) override;
  gool::size get_size() const override;
  void drop_caches() override;
  bool is_bitmap() const override;

  tool::array<source> sources;
  // Half-open cell rectangles by area name.
  tool::hash_table<tool::ustring, gool::rect> areas;
  int32_t columns = 1;
  int32_t rows = 1;
  // Defined by the master sheet: its sources are shared by the documents of every thread.
  bool built_in = false;

protected:
  tool::handle<gool::image> shown_picture(gool::point& origin) const override;
};

class image_map_fragment : public image_map_part {
public:
  // The orientation codes.
  static constexpr int32_t as_drawn = 0;
  static constexpr int32_t mirrored = 3;
  static constexpr int32_t transposed = 4;
  // row and column of a fragment made by area name.
  static constexpr int32_t unset = INT32_MIN;

  image_map_fragment(image_map* m, tool::ustring area, int32_t column, int32_t row);

  static const void* type_id();
  const void* get_type_id() const override { return type_id(); }
  bool is_of_type(const void* id) const override { return id == type_id(); }
  tool::chars get_type_name() const override { return tool::chars("html.image_map_fragment"); }

  // The fragment's rectangle in pixels of the current source picture, as oriented; empty for
  // an unknown area, a cell outside the grid or a map without a picture.
  gool::rect pixel_rect() const;
  // The current source picture, mirrored or transposed, then filtered, as the fragment draws it.
  tool::handle<gool::image> derived_picture() const;

  // The nine-part drawing of the fragment's rectangle of the derived picture.
  void draw_nine_part(gool::graphics* gx, gool::rect dst, const gool::nine_part& margins, gool::rect src) override;
  bool is_valid() override;
  gool::size get_size() const override;
  // The map's answers: render_to_bitmap renders the whole current source picture.
  bool has_alpha() const override;
  tool::handle<gool::bitmap> render_to_bitmap(const void* owner, gool::size sz) override;
  void drop_caches() override;
  bool is_bitmap() const override;
  tool::handle<gool::image> get_filtered(gool::image_filter* chain) override;
  tool::handle<gool::image> get_mirrored() override;
  tool::handle<gool::image> get_transposed() override;

  tool::handle<image_map> map;
  tool::ustring area_name;
  int32_t row = unset;
  int32_t column = unset;
  tool::handle<gool::image_filter> filter;
  int32_t orientation = as_drawn;

protected:
  tool::handle<gool::image> shown_picture(gool::point& origin) const override;

private:
  tool::handle<image_map_fragment> copy_with(gool::image_filter* f, int32_t o) const;
};

}  // namespace html
