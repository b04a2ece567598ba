// The pager's page preview: the grid of page boxes the pager places in its element (cells of
// rows x cols, each box of the page's proportions centred in its cell), and the page box, which
// keeps an image of its page rendered from the print view at its own size and draws it.
#include <algorithm>
#include <cstdlib>

#include "gool/application.h"
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/pager_ctl.h"
#include "html/behaviors/paper_sizes.h"
#include "html/dom/element_lengths.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/print_view.h"

namespace html::behavior {

namespace {

// A grid with more cells across or down than this would only make boxes too small to read,
// and a setting of millions would make millions of elements.
constexpr int32_t page_preview_max_cells = 100;

// "rows" or "cols": absent, not a number, 0 or negative give 1.
int32_t page_preview_count(element* e, const char* name) {
  double n = 0;
  if (!read_number_attribute(e, tool::chars(name), n) || !(n >= 1)) return 1;
  return int32_t(std::min(n, double(page_preview_max_cells)));
}

int page_preview_gap(view* v, element* e, const length& spacing, bool horizontal) {
  return length_is_set(spacing) ? element_pixels(v, e, spacing, e->get_size(), horizontal) : 0;
}

pager_ctl* page_preview_pager(element* box) {
  element* parent = box ? box->parent() : nullptr;
  return parent ? static_cast<pager_ctl*>(parent->find_behavior(tool::chars("pager"))) : nullptr;
}

}  // namespace

double pager_ctl::page_aspect() const {
  gool::size paper = printer_page();
  if (paper.width > 0 && paper.height > 0) return double(paper.width) / double(paper.height);
  int w = page_width.to_screen_pixels(), h = page_height.to_screen_pixels();
  return w > 0 && h > 0 ? double(w) / double(h) : 0;
}

void pager_ctl::layout_page_boxes(view* v, element* e) {
  gool::size area = e->get_size();
  if (area == preview_size || !print_view) return;
  rows = page_preview_count(e, "rows");
  cols = page_preview_count(e, "cols");
  const style* s = e->get_style(v);
  int gx = page_preview_gap(v, e, s->border_spacing_x, true), gy = page_preview_gap(v, e, s->border_spacing_y, false);
  if (page_width.is_undefined()) read_page_size(attribute_value(e, "page-size").to_slice(), page_width, page_height);
  double a = page_aspect();
  int cw = (area.width - gx * (cols - 1)) / cols, ch = (area.height - gy * (rows - 1)) / rows;
  if (!(a > 0) || cw < 1 || ch < 1) return;
  gool::size box_size = a > double(cw) / double(ch) ? gool::size{cw, int(double(cw) / a)} : gool::size{int(a * double(ch)), ch};
  int box_tag = intern_tag_name(tool::chars("pagebox"), true);
  size_t i = 0;
  bool created = false;
  for (int r = 0, y = 0; r < rows; ++r, y += ch + gy) {
    for (int c = 0, x = 0; c < cols; ++c, x += cw + gx, ++i) {
      if (i >= page_boxes.length()) {
        tool::handle<element> made(new element(box_tag));
        page_boxes.push(made);
        e->append_child(made, v);
        created = true;
      }
      element* box = page_boxes[i].ptr();
      box->ensure_layout(v);
      box->layout_outer_width(v, std::abs(box_size.width));
      box->layout_outer_height(v, std::abs(box_size.height));
      box->set_position({(cw + 2 * x) / 2 - std::abs(box_size.width) / 2, (ch + 2 * y) / 2 - std::abs(box_size.height) / 2});
    }
    if (created) v->refresh_element_area(e, {});
  }
}

tool::handle<gool::bitmap> pager_ctl::render_page_image(view*, element* box, int n) {
  gool::application* app = print_view ? print_view->app.ptr() : nullptr;
  tool::handle<gool::bitmap> image = app ? app->create_bitmap(box->get_size()) : nullptr;
  if (!image) return nullptr;
  gool::size paper = printer_page();
  // Into the bitmap's own pixels, which every surface can then draw.
  tool::handle<gool::graphics> g = app->create_bits_graphics(image.ptr(), 0xFFFFFFFF);
  if (!g || paper.width < 1 || paper.height < 1) return image;
  gool::size sz = image->get_size();
  paint_page_on(g.ptr(), n, {float(sz.width) / float(paper.width), float(sz.height) / float(paper.height)});
  return image;
}

void pager_ctl::drop_page_images() {
  for (const tool::handle<element>& box : page_boxes)
    if (auto* shown = static_cast<page_box_ctl*>(box->find_behavior(tool::chars("page-box")))) shown->image.reset();
}

page_box_ctl::~page_box_ctl() { image.reset(); }

bool page_box_ctl::attach(view* v, element* e) {
  frame_ctl::attach(v, e);
  return page_preview_pager(e) != nullptr;
}

void page_box_ctl::detach(view* v, element* e) {
  image.reset();
  frame_ctl::detach(v, e);
}

bool page_box_ctl::draw_background(view* v, gool::graphics*, element* e, gool::point) {
  pager_ctl* pager = page_preview_pager(e);
  if (!pager || pager->page_count() == 0) return false;
  size_t k = 0;
  while (k < pager->page_boxes.length() && pager->page_boxes[k].ptr() != e) ++k;
  if (k == pager->page_boxes.length()) return false;
  int p = int(k) + (pager->page == pager_ctl::not_set ? 0 : pager->page);
  bool beyond = p > pager->page_count();
  if (p == page_no && image && image->get_size() == e->get_size()) {
    if (beyond) image.reset();
    return beyond;
  }
  page_no = p;
  image = beyond ? nullptr : pager->render_page_image(v, e, p);
  return beyond;
}

bool page_box_ctl::draw_content(view*, gool::graphics* gx, element* e, gool::point origin) {
  gool::size sz = e->get_size();
  if (image) gx->draw_image_in_rect_int(image.ptr(), {origin.x, origin.y, origin.x + sz.width, origin.y + sz.height});
  return true;
}

}  // namespace html::behavior
