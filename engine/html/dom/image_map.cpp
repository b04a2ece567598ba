// Building an image map from its definition, choosing the source picture for the screen, and
// what a map and its fragments answer as images. Cell numbers and rectangles come from style
// sheets, so they are worked out in 64 bits and checked against the grid before use.
#include "html/dom/image_map.h"

#include <algorithm>

#include "gool/bitmap.h"
#include "gool/resolution_provider.h"
#include "html/dom/document.h"
#include "html/view/current_view.h"

namespace html {

namespace {

// A cell rectangle of a definition, before it is checked against the grid.
struct image_map_cells {
  // Counted from 0, with x1 and y1 just past the last column and row.
  int64_t x0, y0, x1, y1;
};

// Takes plain integers only: a number with units is refused, and out is then left alone.
bool image_map_integer(const tool::value& v, int64_t& out) {
  if ((v.type() != tool::value::t_int && v.type() != tool::value::t_int64) || v.units() != 0) return false;
  out = v.get_int();
  return true;
}

// The rectangle of one item, advancing the running cell counter; false for a shape the
// definition may not hold.
bool image_map_item_cells(tool::slice<tool::value> item, int64_t columns, int64_t& counter, image_map_cells& out) {
  // The item's name comes first, so at most four numbers follow; the length check keeps the loop
  // inside n.
  int64_t n[4] = {};
  if (item.length > 5) return false;
  for (size_t i = 1; i < item.length; ++i)
    if (!image_map_integer(item[i], n[i - 1])) return false;
  // Cells are numbered from 0 along each row: with 4 columns, k = 5 is column 1 of row 1, or {1,
  // 1, 2, 2}.
  auto cell = [&](int64_t k) {
    out = {k % columns, k / columns, k % columns + 1, k / columns + 1};
  };
  switch (item.length) {
    case 1: cell(counter++); return true;
    case 2:
      // Numbers below 1 land outside the grid and are rejected there.
      if (n[0] < 1) return false;
      // The definition counts from 1 and the counter from 0, so the same number names this cell
      // and then the next: 6 takes index 5 and leaves the counter at 6.
      cell(n[0] - 1);
      counter = n[0];
      return true;
    case 3:
      out = {n[0] - 1, n[1] - 1, n[0], n[1]};
      // The index of the cell that follows: column 2, row 2 of 4 columns gives 2 + 1 * 4 = 6, the
      // cell to its right.
      counter = n[0] + (n[1] - 1) * columns;
      return true;
    // Column, row, width and height: 2, 1, 3, 2 gives {1, 0, 4, 2}. The counter stays put, so a
    // bare name after it continues from the last single cell.
    case 5: out = {n[0] - 1, n[1] - 1, n[0] - 1 + n[2], n[1] - 1 + n[3]}; return true;
    default: return false;
  }
}

// Strict comparisons of the corners refuse empty and reversed rectangles too. What passes fits the
// 32-bit grid, so build can narrow it to int without loss.
bool image_map_inside(const image_map_cells& c, int64_t columns, int64_t rows) {
  return 0 <= c.x0 && c.x0 < c.x1 && c.x1 <= columns && 0 <= c.y0 && c.y0 < c.y1 && c.y1 <= rows;
}

// The horizontal resolution of the calling thread's view, else of the screen.
int image_map_screen_resolution() {
  view* v = current_view();
  gool::resolution_provider& p = v ? v->get_resolution_provider() : gool::default_resolution_provider();
  return p.get_resolution().x;
}

int32_t image_map_clamp(int64_t n) { return int32_t(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)); }

gool::rect image_map_moved(gool::rect r, gool::point by) {
  return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

}  // namespace

// The src rectangle is relative to the part: for a part that begins at (32, 16), {0, 0, 10, 10} is
// read from {32, 16, 42, 26} of the picture.
void image_map_part::draw(gool::graphics* gx, gool::rectf dst, gool::rect src, uint8_t opacity) {
  gool::point origin;
  if (tool::handle<gool::image> p = shown_picture(origin)) p->draw(gx, dst, image_map_moved(src, origin), opacity);
}

void image_map_part::draw_in_rect(gool::graphics* gx, gool::rect dst, gool::rect src, uint8_t opacity) {
  gool::point origin;
  if (tool::handle<gool::image> p = shown_picture(origin)) p->draw_in_rect(gx, dst, image_map_moved(src, origin), opacity);
}

bool image_map_part::get_uniform_color(gool::rect area, gool::argb& color) {
  gool::point origin;
  tool::handle<gool::image> p = shown_picture(origin);
  return p && p->get_uniform_color(image_map_moved(area, origin), color);
}

// The address of the static is the id, not its value; each type needs a static of its own.
const void* image_map::type_id() {
  static const char id = 0;
  return &id;
}

// The first bad item drops the whole map, but columns and rows have already been raised for the
// caller by then.
tool::handle<image_map> image_map::build(document& d, tool::slice<image_map_source_def> defs, int32_t& columns,
                                         int32_t& rows, tool::slice<tool::value> items) {
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  tool::handle<image_map> m = new image_map();
  m->columns = columns;
  m->rows = rows;
  int64_t counter = 0;
  for (const tool::value& v : items) {
    if (!v.is_array()) return nullptr;
    tool::slice<tool::value> item = v.array_items();
    if (item.length == 0 || !item[0].is_string()) return nullptr;
    image_map_cells cells;
    if (!image_map_item_cells(item, columns, counter, cells) || !image_map_inside(cells, columns, rows)) return nullptr;
    m->areas(item[0].get_string()) = gool::rect{int(cells.x0), int(cells.y0), int(cells.x1), int(cells.y1)};
  }
  // Stored after the items, so that no item can take this key for a smaller area.
  m->areas(tool::ustring()) = gool::rect{0, 0, columns, rows};
  // Only the records are gathered here; image_ref::ensure_loaded later loads the source that
  // current_source picks.
  for (const image_map_source_def& s : defs)
    m->sources.push(source{d.get_image_record(s.url.to_slice()), s.resolution ? s.resolution : any_resolution});
  // The search in current_source relies on this ascending order. Being stable, the sort lets the
  // source defined first win among equal resolutions.
  std::stable_sort(m->sources.begin(), m->sources.end(),
                   [](const source& a, const source& b) { return a.resolution < b.resolution; });
  return m;
}

const image_map::source* image_map::current_source() const {
  if (sources.is_empty()) return nullptr;
  int dpi = image_map_screen_resolution();
  // With sources for 96 and 192, a screen of 120 takes 192, and one of 240 finds none and falls to
  // the last, 192 again.
  for (const source& s : sources)
    if (s.resolution >= dpi) return &s;
  return &sources.last();
}

gool::image* image_map::current_picture() const {
  const source* s = current_source();
  return s ? s->picture.get_image() : nullptr;
}

bool image_map::find_area(tool::wchars name, gool::rect& out) const { return areas.find(tool::ustring(name), out); }

bool image_map::is_valid() {
  gool::image* p = current_picture();
  return p && columns > 0 && rows > 0 && p->is_valid();
}

bool image_map::has_alpha() const {
  gool::image* p = current_picture();
  return p && p->has_alpha();
}

tool::handle<gool::bitmap> image_map::render_to_bitmap(const void* owner, gool::size sz) {
  gool::image* p = current_picture();
  return p ? p->render_to_bitmap(owner, sz) : nullptr;
}

void image_map::draw_nine_part(gool::graphics* gx, gool::rect dst, const gool::nine_part& margins, gool::rect src) {
  if (gool::image* p = current_picture()) p->draw_nine_part(gx, dst, margins, src);
}

tool::handle<gool::image> image_map::shown_picture(gool::point& origin) const {
  origin = {0, 0};
  return current_picture();
}

// In pixels of the current source, so it can differ between screens; zero while there is no
// picture.
gool::size image_map::get_size() const {
  gool::image* p = current_picture();
  return p ? p->get_size() : gool::size{};
}

void image_map::drop_caches() {
  if (gool::image* p = current_picture()) p->drop_caches();
}

bool image_map::is_bitmap() const {
  gool::image* p = current_picture();
  return p && p->is_bitmap();
}

const void* image_map_fragment::type_id() {
  static const char id = 0;
  return &id;
}

// The arguments come column first, while the members are initialized in their declared order, row
// first.
image_map_fragment::image_map_fragment(image_map* m, tool::ustring area, int32_t c, int32_t r)
    : map(m), area_name(std::move(area)), row(r), column(c) {}

// Works out the cells first, turns them as the orientation asks, and only then multiplies by the
// cell size. The result must be read from derived_picture, which is turned the same way.
gool::rect image_map_fragment::pixel_rect() const {
  gool::image* p = map ? map->current_picture() : nullptr;
  if (!p) return {};
  int64_t columns = map->columns, rows = map->rows;
  image_map_cells c{};
  if (row == unset && column == unset) {
    gool::rect area;
    if (!map->find_area(area_name.to_slice(), area)) return {};
    c = {area.left, area.top, area.right, area.bottom};
  } else {
    // INT32_MIN + 1 reads as 0, which the range check refuses, as it does when just one of the two
    // is unset.
    int64_t x = column == INT32_MIN + 1 ? 0 : column, y = row == INT32_MIN + 1 ? 0 : row;
    if (x < 1 || x > columns || y < 1 || y > rows) return {};
    c = {x - 1, y - 1, x, y};
  }
  gool::size sz = p->get_size();
  // The division rounds down: a picture 100 wide in 3 columns has cells of 33, and the last pixel
  // belongs to none.
  int64_t cell_w = sz.width / columns, cell_h = sz.height / rows;
  // Columns are counted from the other edge: of 4, the first one, 0 to 1, becomes 3 to 4.
  if (orientation == mirrored) c = {columns - c.x1, c.y0, columns - c.x0, c.y1};
  // Rows become columns, and the cell's sides swap with them. In an 80 by 60 picture of 4 columns
  // and 2 rows, column 3 of row 1 is {2, 0, 3, 1}; it turns into {0, 2, 1, 3} with cells of 30 by
  // 20, so the result is {0, 40, 30, 60}.
  if (orientation == transposed) {
    c = {c.y0, c.x0, c.y1, c.x1};
    cell_w = sz.height / rows;
    cell_h = sz.width / columns;
  }
  // A picture with fewer pixels than cells along a side has no cell to show.
  if (cell_w <= 0 || cell_h <= 0) return {};
  return {image_map_clamp(c.x0 * cell_w), image_map_clamp(c.y0 * cell_h), image_map_clamp(c.x1 * cell_w),
          image_map_clamp(c.y1 * cell_h)};
}

tool::handle<gool::image> image_map_fragment::derived_picture() const {
  tool::handle<gool::image> p = map ? map->current_picture() : nullptr;
  if (!p) return nullptr;
  if (orientation == mirrored) p = p->get_mirrored();
  else if (orientation == transposed) p = p->get_transposed();
  // Turning the picture may have left p null, hence the second test.
  if (filter && p) p = p->get_filtered(filter.ptr());
  return p;
}

bool image_map_fragment::is_valid() { return map && map->is_valid() && !pixel_rect().is_empty(); }

bool image_map_fragment::has_alpha() const { return map && map->has_alpha(); }

tool::handle<gool::bitmap> image_map_fragment::render_to_bitmap(const void* owner, gool::size sz) {
  return map ? map->render_to_bitmap(owner, sz) : nullptr;
}

tool::handle<gool::image> image_map_fragment::shown_picture(gool::point& origin) const {
  gool::rect r = pixel_rect();
  origin = {r.left, r.top};
  return derived_picture();
}

// The src argument is ignored: the margins apply to the fragment's whole rectangle.
void image_map_fragment::draw_nine_part(gool::graphics* gx, gool::rect dst, const gool::nine_part& margins, gool::rect) {
  if (tool::handle<gool::image> p = derived_picture()) p->draw_nine_part(gx, dst, margins, pixel_rect());
}

// Follows the orientation, so a transposed fragment swaps its width and height.
gool::size image_map_fragment::get_size() const {
  gool::rect r = pixel_rect();
  return {std::abs(r.right - r.left), std::abs(r.bottom - r.top)};
}

void image_map_fragment::drop_caches() {
  if (map) map->drop_caches();
}

bool image_map_fragment::is_bitmap() const { return map && map->is_bitmap(); }

// Changes go into a copy that shares the map, so holders of this fragment see no change.
tool::handle<image_map_fragment> image_map_fragment::copy_with(gool::image_filter* f, int32_t o) const {
  tool::handle<image_map_fragment> copy = new image_map_fragment(map.ptr(), area_name, column, row);
  copy->filter = f;
  copy->orientation = o;
  return copy;
}

// The given chain replaces the fragment's filter and is not added to it.
tool::handle<gool::image> image_map_fragment::get_filtered(gool::image_filter* chain) { return copy_with(chain, orientation); }

tool::handle<gool::image> image_map_fragment::get_mirrored() { return copy_with(filter.ptr(), mirrored); }

// The orientation is set, not combined with the one before; the filter is kept.
tool::handle<gool::image> image_map_fragment::get_transposed() { return copy_with(filter.ptr(), transposed); }

}  // namespace html
