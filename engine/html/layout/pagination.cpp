// Cutting a laid-out document into pages: the element kinds' page breaking, their children's,
// and the page list of a document root.
//
// A root cuts its pages from the top down in one go, and while it does, each element keeps its
// layout children with their places: a child that ends above one page ends above every later
// one, and when every child from some child on starts below a page, none of them can have been
// on a page yet. Each page's pass over the children runs from the first that does not end
// above it to the last that can reach it, so cutting a long document costs its pages plus its
// elements rather than their product; a paragraph across many pages skips its lines above the
// same way. Asked outside such a cut, an element asks every child and every line.
#include "html/layout/pagination.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "html/dom/element_class.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"

namespace html {
namespace pagination {

gool::point document_span(element& e, view* v) { return document_span(e, v, e.get_position_in_document(v).y); }

gool::point document_span(element& e, view* v, int at_y) {
  gool::rect margin = e.margin_box(v, 0);
  return {margin.top + at_y, margin.bottom + at_y};
}

bool ends_above(int top, int bottom, gool::point band) { return bottom < band.x || (bottom == band.x && top < bottom); }

int32_t break_value(int32_t v) {
  if (v == style_marker::not_set) return -1;
  if (v == style_marker::inherit) return 0;
  return v < 0 ? -1 : v;
}

void grow_break(gool::rect& brk, int top, int bottom) {
  if (brk.top >= brk.bottom) {
    brk.top = top;
    brk.bottom = bottom;
  } else if (top < bottom) {
    brk.top = std::min(brk.top, top);
    brk.bottom = std::max(brk.bottom, bottom);
  }
}

rule break_above(const style& s, gool::point band, int t, int b, gool::rect& brk, int count) {
  int h = std::max(band.y - band.x, 0);
  int32_t before = break_value(s.page_break_before);
  if (before >= 0 && t > band.x && int64_t(before) * h / 100 < int64_t(t) - band.x && count > 0) {
    grow_break(brk, t, b);
    return rule::before;
  }
  if (s.page_break_inside == 100 && int64_t(h) >= int64_t(b) - t && b >= band.y && count > 0) {
    brk.top = std::min(brk.top, t);
    return rule::inside;
  }
  return rule::none;
}

void break_after(const style& s, gool::point band, int b, gool::rect& brk) {
  int h = std::max(band.y - band.x, 0);
  int32_t after = break_value(s.page_break_after);
  if (after >= 0 && int64_t(after) * h / 100 < int64_t(b) - band.x) brk.top = std::min(brk.top, b);
}

namespace {

// An element's layout children as the cut in progress knows them.
struct children_cut {
  element_list children;
  // Each child's document span, and the highest top among the child and those after it.
  std::vector<gool::point> spans;
  std::vector<int32_t> highest_top_after;
  // How many leading children end above the last page cut.
  size_t above = 0;
};

// The cut a root makes of its pages, live while it makes them.
class cut_in_progress {
public:
  cut_in_progress() : outer_(current_) { current_ = this; }
  ~cut_in_progress() { current_ = outer_; }
  cut_in_progress(const cut_in_progress&) = delete;
  cut_in_progress& operator=(const cut_in_progress&) = delete;
  static cut_in_progress* current() { return current_; }
  children_cut& of(const element& e, view* v);
  size_t& lines_above(const element& e) { return lines_above_[&e]; }

private:
  static thread_local cut_in_progress* current_;
  cut_in_progress* outer_;
  std::unordered_map<const element*, children_cut> cuts_;
  std::unordered_map<const element*, size_t> lines_above_;
};

thread_local cut_in_progress* cut_in_progress::current_ = nullptr;

children_cut& cut_in_progress::of(const element& e, view* v) {
  auto [at, made] = cuts_.try_emplace(&e);
  children_cut& cut = at->second;
  if (!made) return cut;
  e.collect_children_with_generated(cut.children);
  size_t n = cut.children.length();
  cut.spans.reserve(n);
  for (const element_handle& c : cut.children) cut.spans.push_back(document_span(*c, v));
  cut.highest_top_after.resize(n);
  int32_t highest = INT32_MAX;
  for (size_t i = n; i-- > 0;) highest = cut.highest_top_after[i] = std::min(highest, cut.spans[i].x);
  return cut;
}

// The children that can reach the band, each asked once.
void paginate_cut(children_cut& cut, view* v, gool::point band, gool::rect& brk, int& count, int page, int& n) {
  bool leading = true;
  for (size_t i = cut.above; i < cut.children.length() && cut.highest_top_after[i] < band.y; ++i) {
    n += cut.children[i]->paginate(v, band, brk, count, page);
    if (leading && ends_above(cut.spans[i].x, cut.spans[i].y, band)) ++cut.above;
    else leading = false;
  }
}

}  // namespace

size_t* lines_above_pages(const element& e) {
  cut_in_progress* cut = cut_in_progress::current();
  return cut ? &cut->lines_above(e) : nullptr;
}

}  // namespace pagination

int block::paginate(element& e, view* v, gool::point band, gool::rect& brk, int& count, int page) const {
  html::layout_data* d = e.layout.ptr();
  if (!d || d == layout_data::default_data()) return 0;
  const style* s = e.get_style(v);
  if (!s) return 0;
  auto [t, b] = pagination::document_span(e, v);
  if (pagination::ends_above(t, b, band)) return 0;
  if (t >= band.y) {
    d->first_page = d->last_page = 0;
    return 0;
  }
  if (pagination::break_above(*s, band, t, b, brk, count) != pagination::rule::none) return 0;
  int n = 0;
  if (t >= band.x && b <= band.y) {
    pagination::break_after(*s, band, b, brk);
    e.paginate_children(v, band, brk, count, page, n);
    d->first_page = d->last_page = uint16_t(page);
    // The box itself is placed too, so that what follows on the page sees content above it.
    count += n + 1;
    return 1;
  }
  // Across the page edge: the children decide what stays on this page.
  if (d->first_page == 0) d->first_page = uint16_t(page);
  e.paginate_children(v, band, brk, count, page, n);
  // A box without children placed ends on the page its bottom edge falls in.
  if (n != 0 || (b > band.x && b <= band.y)) d->last_page = uint16_t(page);
  count += n;
  return n;
}

void block::reset_pagination(element& e, view* v) const {
  html::layout_data* d = e.layout.ptr();
  if (d && d != html::layout_data::default_data()) d->first_page = d->last_page = 0;
  e.visit_layout_children([&](element* c) {
    c->reset_pagination(v);
    return false;
  });
}

bool element::paginate_children(view* v, gool::point band, gool::rect& brk, int& count, int page, int& n) {
  if (pagination::cut_in_progress* cut = pagination::cut_in_progress::current()) {
    pagination::paginate_cut(cut->of(*this, v), v, band, brk, count, page, n);
    return false;
  }
  return visit_layout_children([&](element* c) {
    n += c->paginate(v, band, brk, count, page);
    return false;
  });
}

int element::paginate_pages(view* v, gool::size page_size, tool::array<page_range>& pages) {
  pages.clear();
  reset_pagination(v);
  pagination::cut_in_progress cut;
  int32_t h = page_size.height;
  if (h > 0) {
    // The content may reach past the root's box, which a view keeps at least its own height.
    gool::point span = pagination::document_span(*this, v);
    int64_t end_of_document = std::max<int64_t>(span.y, int64_t(span.x) + get_min_content_size().height);
    for (int64_t start = 0; start < end_of_document && int(pages.length()) < max_pages;) {
      int32_t top = int32_t(start), bottom = int32_t(std::min<int64_t>(start + h, INT32_MAX));
      // Empty until an element moves it up; a break at the page top would cut nothing.
      gool::rect brk{0, bottom, 0, bottom};
      // The root spans every page, whatever its own box: only its children are cut.
      int count = 0, placed = 0;
      paginate_children(v, {top, bottom}, brk, count, int(pages.length()) + 1, placed);
      int32_t end = brk.top > top && brk.top < bottom ? brk.top : bottom;
      pages.push(page_range{top, end - 1});
      start = end;
    }
  }
  if (pages.is_empty()) pages.push(page_range{0, std::max(h, 1) - 1});
  if (layout && layout != html::layout_data::default_data()) {
    layout->first_page = 1;
    layout->last_page = uint16_t(pages.length());
  }
  return int(pages.length());
}

}  // namespace html
