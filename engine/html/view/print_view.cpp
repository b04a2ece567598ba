// The print view's window-less answers: what a window would give comes from the parent view,
// and painting keeps to the page being printed.
#include "html/view/print_view.h"

#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/text_flow.h"

namespace html {

namespace {
constexpr int print_window_kind = 7;
}  // namespace

print_view::print_view(gool::application* made_by) : app(made_by) { set_window_kind(print_window_kind); }

print_view::~print_view() { graphics.reset(); }

gool::size print_view::get_client_size() {
  if (page_element) return page_element->get_size();
  return client_size;
}

HWND print_view::get_hwnd() const {
  view* parent = get_parent_view();
  return parent ? parent->get_hwnd() : nullptr;
}

void print_view::update_rect(const gool::rect&) {
  if (view* parent = get_parent_view()) parent->update_rect({});
}

void print_view::refresh_element_area(element*, const gool::rect&) { update_rect({}); }

void print_view::schedule_idle() {
  view* parent = get_parent_view();
  if (!parent) return;
  tool::handle<print_view> self(this);
  parent->call([self] { self->do_idle(); }, false);
}

bool print_view::is_root_element_of(gool::graphics* gx, element* e) {
  if (view::is_root_element_of(gx, e)) return true;
  const layout_data* d = e->layout.ptr();
  if (current_page == 0 || !d || d->first_page == 0 || d->last_page == 0) return false;
  return current_page < d->first_page || current_page > d->last_page;
}

void print_view::draw_text_run(gool::graphics* g, const tflow::text_flow& flow, const tflow::text_run& run,
                               gool::pointf origin, gool::argb color, const style* s) {
  if (app && run_on_page(flow, run, origin)) app->screen_pixels(this, g, flow, run, origin, color, s);
}

bool print_view::run_on_page(const tflow::text_flow& flow, const tflow::text_run& run, gool::pointf origin) const {
  if (!paginating) return true;
  int32_t index = flow.line_of_char(flow.char_of_glyph(run.first_glyph, false));
  tflow::text_line line = index >= 0 ? flow.lines[size_t(index)] : tflow::text_line{};
  if (line.page != 0 && line.page != current_page) return false;
  int64_t top = int64_t(origin.y - float(line.baseline));
  return top >= page_top && top + line.height <= page_bottom;
}

}  // namespace html
