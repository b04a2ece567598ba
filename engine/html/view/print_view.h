// A view that no window shows: printing and print preview lay a document out in it and paint it
// page by page on the surface they hand it. It borrows its window handle, its idle passes and
// its repaints from the view it was made for, takes its client size from its page element, and
// leaves out what lies on other pages than the one being painted.
#pragma once

#include <cstdint>

#include "gool/application.h"
#include "gool/graphics.h"
#include "html/view/view.h"
#include "tool/weak.h"

namespace html {

namespace tflow {
class text_flow;
struct text_run;
}  // namespace tflow

// The paging state a print view keeps over any view class.
template <class V>
class print_view_t : public V {
public:
  // The surface of the page being painted; paint draws on it.
  tool::handle<gool::graphics> graphics;
  // The element whose size is the client size.
  tool::handle<element> page_element;
  // The pager element the view belongs to; weak, as the pager holds the view.
  tool::weak_handle<element> owner_element;
  // While set, text keeps to the current page and its band.
  uint8_t paginating = 0;
  // The page being prepared or painted, from 1.
  uint32_t current_page = 0;
  // The document rows of the current page: top, and bottom (exclusive).
  int32_t page_top = 0, page_bottom = 0;

  bool is_print_view() const override { return true; }
  gool::graphics* paint_graphics() override { return graphics.ptr(); }
  tool::handle<gool::graphics> exchange_paint_graphics(gool::graphics* g) override {
    tool::handle<gool::graphics> previous = graphics;
    graphics = g;
    return previous;
  }
};

class print_view : public print_view_t<view> {
public:
  explicit print_view(gool::application* made_by);
  ~print_view() override;

  // The application that made the view.
  tool::handle<gool::application> app;

  // The page element's size; without one, the size the view was given (none at first).
  gool::size get_client_size() override;
  HWND get_hwnd() const override;
  // Repaints are the parent's to make, whole.
  void update_rect(const gool::rect& area) override;
  void refresh_element_area(element* e, const gool::rect& area) override;
  // Idle passes run from the parent's posted work, the view held until its pass has run.
  void schedule_idle() override;
  // Popup roots as any view leaves them out; and, on a page, an element laid out on pages that
  // do not include it.
  bool is_root_element_of(gool::graphics* gx, element* e) override;
  // Text runs that keep to the page go to the application's glyph-run drawing.
  void draw_text_run(gool::graphics* g, const tflow::text_flow& flow, const tflow::text_run& run, gool::pointf origin,
                     gool::argb color, const style* s) override;

  // The page filter of text: whether the run may be drawn at the origin (its baseline) on the
  // current page. Always while not paginating; else not when its line was laid out on another
  // page, nor when the line's rows (from the origin less the line's baseline, for its height)
  // reach out of the page band.
  bool run_on_page(const tflow::text_flow& flow, const tflow::text_run& run, gool::pointf origin) const;
};

}  // namespace html
