// A results table with resizable columns, driven by injected pointer input: the resize cursor
// over a header edge, drags bounded by min and max widths, "*" columns resizing their
// neighbour, the events each change posts, and widths that never go below 0.
#include <gtest/gtest.h>

#include "controls_page.h"
#include "gool/cursor.h"
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/column_resizer_ctl.h"
#include "html/dom/element.h"
#include "html/view/event_behavior.h"
#include "html/style/style.h"
#include "html/css/length.h"

namespace {

using controls_test::controls_page;
using controls_test::cursor_view;

// Logs the statechange events of the header cells.
class state_logger : public html::ctl {
public:
  explicit state_logger(std::string& log) : log(log) { subscriptions = 0x100; }
  bool on_event(html::view*, html::element* e, html::event& ev) override {
    if (ev.is_sinking() || ev.get_type() != html::behavior::behavior_code::state_change || ev.target.ptr() != e) return false;
    tool::ustring id;
    e->attributes.try_get(html::attribute::id_id, id);
    log += test_support::ascii(id.to_slice());
    return false;
  }
  std::string& log;
};

constexpr const char* results_table =
    "<table id=t style='behavior:column-resizer; border-spacing:0'>"
    "<thead><tr><th id=name style='width:100px; padding:0'>Name</th>"
    "<th id=size style='width:80px; min-width:50px; max-width:150px; padding:0'>Size</th>"
    "<th id=kind style='width:60px; min-width:60px; max-width:60px; padding:0'>Kind</th>"
    "<th id=date style='padding:0'>Date</th></tr></thead>"
    "<tbody><tr><td id=file style='padding:0'>notes.txt</td><td id=bytes style='padding:0'>12 kB</td><td>text</td>"
    "<td>today</td></tr></tbody></table>";

// A and B share what the fixed C leaves of the table.
constexpr const char* flex_table =
    "<table id=t style='behavior:column-resizer; border-spacing:0; width:400px'>"
    "<thead><tr><th id=a style='width:1*; padding:0'>A</th><th id=b style='width:1*; padding:0'>B</th>"
    "<th id=c style='width:100px; padding:0'>C</th></tr></thead>"
    "<tbody><tr><td>1</td><td>2</td><td>3</td></tr></tbody></table>";

struct table_page {
  explicit table_page(const char* markup) : view(new cursor_view()), page(markup, 600, 300, view.ptr()) {
    for (const char16_t* id : {u"name", u"size", u"kind", u"date", u"a", u"b", u"c"})
      if (html::element* e = page.at(id)) e->attach_behavior(page.v(), new state_logger(changes));
  }
  // A point on the cell's right border edge, moved by dx, in the middle of its height.
  gool::point edge(const char16_t* id, int dx = 0) {
    gool::rect r = page.at(id)->border_box(page.v(), 4);
    return {r.right + dx, (r.top + r.bottom) / 2};
  }
  bool resize_cursor_at(gool::point p) {
    view->last = nullptr;
    page.move(p);
    return view->last == gool::cursor::stock(html::behavior::column_resizer_ctl::resize_cursor);
  }
  int width(const char16_t* id) { return page.at(id)->border_box(page.v(), 0).width(); }
  // The width a drag set: the cell's style width in physical pixels, -1 when it has none.
  int set_width(const char16_t* id) {
    const html::length& w = page.at(id)->get_style(page.v())->width;
    return w.unit() == html::length::ppx ? int(w.stored() / 1000) : -1;
  }
  void drag(gool::point from, int dx) {
    page.move(from);
    page.down(from);
    page.move({from.x + dx / 2, from.y}, 1);
    page.move({from.x + dx, from.y}, 1);
    page.up({from.x + dx, from.y});
    page.settle();
  }
  tool::handle<cursor_view> view;
  controls_page page;
  std::string changes;
};

TEST(ColumnResizer, ResizeCursorZone) {
  table_page t(results_table);
  // The stock cursor is the system's horizontal resize cursor.
  EXPECT_EQ(gool::cursor::stock(7)->handle, reinterpret_cast<HICON__*>(LoadCursorW(nullptr, IDC_SIZEWE)));
  struct zone_case {
    const char16_t* cell;
    int dx;
    bool resize;
  } cases[] = {
      {u"name", -1, true}, {u"name", -3, true}, {u"name", -4, false}, {u"name", -20, false},
      {u"size", -2, true}, {u"kind", -1, false},  // min-width equals max-width
  };
  for (const zone_case& c : cases) EXPECT_EQ(t.resize_cursor_at(t.edge(c.cell, c.dx)), c.resize) << c.dx;
}

TEST(ColumnResizer, DragsKeepToMinAndMaxWidths) {
  // The column as laid out: the width set, but never narrower than its widest word (0 for that).
  struct drag_case {
    const char16_t *cell, *body_cell;
    int dx, width, laid_out;
  } cases[] = {{u"name", u"file", 40, 140, 140},  {u"name", u"file", -30, 70, 70},   {u"size", u"bytes", -60, 50, 50},
               {u"size", u"bytes", 200, 150, 150}, {u"name", u"file", -500, 0, 0}};
  for (const drag_case& c : cases) {
    table_page t(results_table);
    int narrowest = t.page.at(c.body_cell)->get_min_content_width(t.page.v());
    t.drag(t.edge(c.cell, -1), c.dx);
    EXPECT_EQ(t.set_width(c.cell), c.width) << c.dx;
    // Header and body cells of the column both take it (no padding, no spacing).
    int laid_out = c.laid_out ? c.laid_out : narrowest;
    EXPECT_EQ(t.width(c.cell), laid_out) << c.dx;
    EXPECT_EQ(t.width(c.body_cell), laid_out) << c.dx;
    EXPECT_FALSE(t.changes.empty()) << c.dx;
    EXPECT_EQ(t.changes[0], c.cell == std::u16string(u"name") ? 'n' : 's');
  }
}

TEST(ColumnResizer, FlexColumnsResizeTheirNeighbourAndKeepTheSum) {
  table_page t(flex_table);
  EXPECT_FALSE(t.resize_cursor_at(t.edge(u"c", -1)));  // the last "*" column
  int a = t.width(u"a"), b = t.width(u"b");
  t.drag(t.edge(u"a", -1), 20);
  // A keeps its "*" width; B gives up what A takes, and the table lays them out so.
  EXPECT_EQ(t.set_width(u"a"), -1);
  EXPECT_EQ(t.set_width(u"b"), b - 20);
  EXPECT_EQ(t.width(u"a"), a + 20);
  EXPECT_EQ(t.width(u"b"), b - 20);
  EXPECT_EQ(t.width(u"c"), 100);
  EXPECT_EQ(t.changes.substr(0, 1), "b");
}

// Double and triple clicks on an edge are announced by name from the cell; elsewhere nothing.
TEST(ColumnResizer, ClicksOnAnEdgeAreNamed) {
  table_page t(results_table);
  std::string names;
  struct gap_logger : html::ctl {
    explicit gap_logger(std::string& log) : log(log) { subscriptions = 0x100; }
    bool on_event(html::view*, html::element*, html::event& ev) override {
      if (ev.is_sinking() || ev.get_type() != html::behavior::column_resizer_ctl::named_event) return false;
      log += test_support::ascii(static_cast<html::event_behavior&>(ev).behavior_name.to_slice()) + " ";
      return false;
    }
    std::string& log;
  };
  t.page.at(u"name")->attach_behavior(t.page.v(), new gap_logger(names));
  for (int dx : {-1, -30}) {
    gool::point p = t.edge(u"name", dx);
    t.page.move(p);
    t.page.v()->on_mouse(5, 1, 0, p, 4);
    t.page.v()->on_mouse(15, 1, 0, p, 4);
    t.page.up(p);
    t.page.settle();
  }
  EXPECT_EQ(names, "doubleclick-gap tripleclick-gap ");
}

}  // namespace
