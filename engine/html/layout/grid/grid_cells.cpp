// Placing a grid's children into cells: explicit positions in "#" units, the "row" template that
// fills rows by tag names, or the "grid" template whose equal neighbouring values form areas.
#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "html/layout/kinds/block_grid.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "tool/text/text_ops.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

using grid_data = block_grid::layout_data;

// Counts of rows and columns past this bound are never made, whatever the style asks for.
constexpr int32_t grid_position_max = 9999;
// The most places a "grid" template's matrix may hold.
constexpr size_t grid_template_places = size_t(1) << 16;

// A whole "#" position 1..9999 (kept in thousandths) as a 0-based index; -1 when absent.
int32_t grid_position(const length& l) {
  if (l.unit() != length::number || l.stored() % 1000 != 0) return -1;
  int32_t n = l.stored() / 1000;
  return n >= 1 && n <= grid_position_max ? n - 1 : -1;
}

void grid_range(const length& from, const length& to, int32_t& first, int32_t& last) {
  first = grid_position(from), last = grid_position(to);
  if (first < 0) first = last;
  if (last < 0) last = first;
}

void grid_grow(grid_track_list& list, int32_t last) {
  if (size_t(last) + 2 > list.tracks.length()) list.resize(size_t(last) + 2);
}

void grid_place(grid_data& d, element* child, int32_t c0, int32_t c1, int32_t r0, int32_t r1, tool::value area = {}) {
  grid_cell cell;
  cell.element = child;
  cell.col_first = c0, cell.col_last = c1, cell.row_first = r0, cell.row_last = r1;
  cell.area = std::move(area);
  d.cells.push(std::move(cell));
  grid_grow(d.columns, c1);
  grid_grow(d.rows, r1);
}

void grid_explicit(view* v, grid_data& d) {
  for (const element_handle& h : d.layout_children) {
    const style* s = h->get_style(v);
    int32_t c0, c1, r0, r1;
    grid_range(s->left, s->right, c0, c1);
    grid_range(s->top, s->bottom, r0, r1);
    if (c0 < 0 || c1 < c0) c0 = c1 = 0;
    if (r0 < 0 || r1 < r0) r0 = r1 = d.rows.track_count();
    grid_place(d, h.ptr(), c0, c1, r0, r1);
  }
}

// The tag ids a "row" template column accepts.
tool::array<int32_t> grid_column_tags(const tool::value& arg) {
  tool::array<int32_t> tags;
  auto add = [&](const tool::value& item) {
    tool::ustring text = item.to_string();
    tags.push(intern_tag_name(tool::to_utf8_bom(text.to_slice(), false).to_slice(), true));
  };
  if (arg.is_string()) add(arg);
  else if (arg.is_array())
    for (const tool::value& item : arg.array_items()) add(item);
  return tags;
}

bool grid_accepts(const tool::array<int32_t>& tags, uint32_t tag) {
  if (tag >= 0xFFFFFFFEu) tag = 0;
  for (int32_t t : tags)
    if (t == 0 || uint32_t(t) >= 0xFFFFFFFEu || uint32_t(t) == tag) return true;
  return false;
}

void grid_row_template(view* v, element& e, grid_data& d, const tool::function_value& f) {
  tool::array<tool::array<int32_t>> columns;
  for (size_t i = 0; i < f.items.size(); ++i) columns.push(grid_column_tags(f.items.value_at(int64_t(i))));
  if (columns.is_empty()) columns.push({});
  const int32_t n = int32_t(columns.length());
  const bool rtl = e.get_style(v)->direction == 1;
  d.columns.resize(size_t(n) + 1);
  int32_t c = n, row = -1;
  for (const element_handle& h : d.layout_children) {
    if (c >= n) ++row, c = 0;
    if (grid_accepts(columns[size_t(c)], h->tag_id())) {
      int32_t at = rtl ? n - 1 - c : c;
      grid_place(d, h.ptr(), at, at, row, row);
      ++c;
      continue;
    }
    if (c > 0) ++row;
    grid_place(d, h.ptr(), 0, n - 1, row, row);
    c = n;
  }
}

// The template's areas by name and by number, each key to its first cell, so that placing the
// children stays linear however many areas there are.
class grid_area_index {
public:
  explicit grid_area_index(const tool::array<grid_cell>& cells) {
    for (size_t k = 0; k < cells.length(); ++k) {
      const tool::value& a = cells[k].area;
      if (a.is_string()) {
        // The text lives in the value's own block, which stays put when the cells grow.
        tool::wchars text = a.get_chars();
        names_.emplace(std::u16string_view(text.start, text.length), k);
      } else if (a.type() == tool::value::t_int) {
        numbers_.emplace(a.get_int(), k);
      }
    }
  }
  // The cell of the area; -1 when there is none.
  int64_t named(tool::wchars name) const {
    auto it = names_.find(std::u16string_view(name.start, name.length));
    return it == names_.end() ? -1 : int64_t(it->second);
  }
  int64_t numbered(int64_t number) const {
    auto it = numbers_.find(number);
    return it == numbers_.end() ? -1 : int64_t(it->second);
  }

private:
  std::unordered_map<std::u16string_view, size_t> names_;
  std::unordered_map<int64_t, size_t> numbers_;
};

void grid_areas(view* v, element& e, grid_data& d, const tool::function_value& f) {
  // The template as a matrix of values, rows as wide as the widest; places past the bound
  // are left out, rows first.
  size_t n = 0;
  for (size_t i = 0; i < f.items.size(); ++i) {
    const tool::value& r = f.items.value_at(int64_t(i));
    n = std::max(n, r.is_array() ? r.array_items().length : r.type() == tool::value::t_int ? 1 : 0);
  }
  n = std::min<size_t>(n, size_t(grid_position_max));
  const size_t rows = std::min(f.items.size(), std::min<size_t>(grid_position_max, grid_template_places / std::max<size_t>(n, 1)));
  tool::array<tool::value> places(rows * n);
  for (size_t i = 0; i < rows; ++i) {
    const tool::value& r = f.items.value_at(int64_t(i));
    if (r.is_array()) {
      tool::slice<tool::value> items = r.array_items();
      for (size_t j = 0; j < items.length && j < n; ++j) places[i * n + j] = items[j];
    } else if (r.type() == tool::value::t_int && n) {
      places[i * n] = r;
    }
  }
  for (size_t i = 0; i < rows; ++i)
    for (size_t j = 0; j < n; ++j) {
      tool::value q = places[i * n + j];
      if (q.is_undefined()) continue;
      size_t h = 1, w = 1;
      while (i + h < rows && places[(i + h) * n + j].type() == q.type() && places[(i + h) * n + j] == q) ++h;
      while (j + w < n && places[i * n + j + w].type() == q.type() && places[i * n + j + w] == q) ++w;
      for (size_t a = i; a < i + h; ++a)
        for (size_t b = j; b < j + w; ++b) places[a * n + b] = tool::value();
      grid_place(d, nullptr, int32_t(j), int32_t(j + w - 1), int32_t(i), int32_t(i + h - 1), q);
    }
  d.columns.resize(n ? n + 1 : 1);
  d.rows.resize(rows + 1);
  const grid_area_index index(d.cells);
  int32_t next_row = int32_t(rows);
  for (const element_handle& c : d.layout_children) {
    const tool::value& name = c->get_style(v)->float_;
    int64_t k = name.is_string() ? index.named(name.get_chars()) : index.numbered(c->element_index() + 1);
    if (k >= 0) {
      d.cells[size_t(k)].element = c.ptr();
      continue;
    }
    grid_place(d, c.ptr(), 0, n ? int32_t(n) - 1 : 0, next_row, next_row);
    ++next_row;
  }
}

}  // namespace

void block_grid::resolve_grid_tracks(element& e, view* v, layout_data& d) {
  d.columns = grid_track_list();
  d.rows = grid_track_list();
  d.cells.clear();
  if (d.layout_children.is_empty()) return;
  const tool::value& t = e.get_style(v)->flow_template;
  const tool::function_value* f = t.is_function() ? t.get_function() : nullptr;
  if (f && f->name == tool::wchars(u"row"))
    grid_row_template(v, e, d, *f);
  else if (f && f->name == tool::wchars(u"grid"))
    grid_areas(v, e, d, *f);
  else
    grid_explicit(v, d);
}

}  // namespace html
