// Drag and drop in the view: exchange records (the result a target gives, the data as scripts
// read it), the element that accepts a drag and the records it gets as the pointer moves, drops
// on nothing, refused queries, the drag-over state, and an element dragged out with its picture
// and hot spot.
#include <gtest/gtest.h>

#include "html/dom/dom_fixture.h"
#include "html/view/clipboard_data.h"
#include "html/view/event_exchange.h"
#include "html/view/event_mouse.h"
#include "input_fixture.h"
#include "platform/windows/d2d/text_analysis.h"
#include "tool/value/json.h"

namespace {

using namespace html::clipboard;

// The JSON text without the writer's white space between items.
std::string json_of(const tool::value& v) {
  // Expected strings in the tests are written compactly, so the emitted text is cut down to match.
  // Blanks inside a string value belong to the data and stay: { "a" : "x y" } becomes {"a":"x y"}.
  std::string text = dom_test::utf8(tool::xjson::emit(v).to_slice()), out;
  bool quoted = false;
  for (char c : text) {
    // Flips at every quote character, an escaped one included, so the values compared here hold no
    // quotes of their own.
    if (c == '"') quoted = !quoted;
    if (quoted || (c != ' ' && c != '\t' && c != '\r' && c != '\n')) out += c;
  }
  return out;
}

// Takes bare pointers, so both new items and the pointer of a temporary handle can be passed. Such
// a temporary lives until the call is over, by which time the new set has been given its items.
tool::handle<data> data_of(std::initializer_list<item*> items) {
  tool::handle<data> d(new data());
  for (item* i : items) d->add_item(i);
  return d;
}

tool::handle<file_item> files(std::initializer_list<const char16_t*> paths) {
  tool::array<tool::ustring> list;
  for (const char16_t* p : paths) list.push(p);
  return new file_item(std::move(list));
}

// A fresh record counts as accepted, and only a false boolean turns it into a refusal; the integer
// 0 does not. The detail depends on the first item's kind, so each kind has its row in the table
// below.
TEST(ExchangeRecord, ResultAndDetailFollowTheData) {
  html::event_exchange r(nullptr, html::event_exchange::drop);
  EXPECT_TRUE(r.get_result().get_bool()) << "true without data";
  EXPECT_TRUE(r.get_detail().is_undefined());
  r.set_result(tool::value::make_int(0));
  EXPECT_FALSE(r.is_refused()) << "a number has no effect";
  r.set_result(tool::value::make_bool(false));
  EXPECT_TRUE(r.is_refused());
  EXPECT_FALSE(r.get_result().get_bool());
  struct detail_case {
    const char* name;
    tool::handle<data> d;
    const char* expected;
  };
  tool::array<uint8_t> json_bytes;
  // The length is given by hand: {"a":[1,2]} is 11 characters, which leaves out the terminating
  // zero of the literal.
  json_bytes.assign(tool::bytes(reinterpret_cast<const uint8_t*>("{\"a\":[1,2]}"), 11));
  const detail_case cases[] = {
      {"one file: a string", data_of({files({u"/a.txt"}).ptr()}), R"({"dataType":"file","data":"/a.txt"})"},
      {"two files: an array", data_of({files({u"/a", u"/b"}).ptr()}), R"({"dataType":"file","data":["/a","/b"]})"},
      {"a link", data_of({new link_item(u"Home", u"http://h/")}), R"({"dataType":"link","data":{"caption":"Home","url":"http://h/"}})"},
      {"text", data_of({new text_item(u"t")}), R"({"dataType":"text","data":"t"})"},
      {"JSON parsed", data_of({new json_item(json_bytes.to_slice())}), R"({"dataType":"json","data":{"a":[1,2]}})"},
      {"an image: null", data_of({new image_item(new gool::bitmap(gool::size{1, 1}, true, true))}),
       R"({"dataType":"image","data":null})"},
  };
  for (const detail_case& c : cases) {
    // A new record for each row, so no data or result carries over from the row before.
    html::event_exchange rec(nullptr, html::event_exchange::drop);
    rec.exchanged = c.d;
    EXPECT_EQ(json_of(rec.get_detail()), c.expected) << c.name;
  }
  // A set without items differs from no set at all only in how it is built: the detail is
  // undefined in both cases, while the value of the first item is null.
  html::event_exchange empty(nullptr, html::event_exchange::drop);
  empty.exchanged = new data();
  EXPECT_TRUE(empty.get_detail().is_undefined());
  EXPECT_TRUE(empty.first_item_value().is_null());
  empty.operation = 3;
  empty.drag_source = nullptr;
  // The copy keeps the operation, which it gives out through get_mouse_extra, and shares the data:
  // both records point at the same set, not at equal ones.
  tool::handle<html::event> copy = empty.clone();
  int32_t op = 0;
  EXPECT_TRUE(copy->get_mouse_extra(op));
  EXPECT_EQ(op, 3);
  EXPECT_EQ(static_cast<html::event_exchange&>(*copy).exchanged, empty.exchanged);
}

// Takes the accept query (refusing it when asked) and every other exchange record as it
// bubbles.
class drop_taker : public html::ctl {
public:
  explicit drop_taker(bool refuse = false) : refuse(refuse) { subscriptions = 0x1000; }
  // Returning false while the record sinks lets it travel on to the children; returning true on
  // the way up takes it. A refused query is taken as well, so it is the false result, and not a
  // lack of takers, that leaves the view without a drop target.
  bool on_exchange(html::view*, html::element*, html::event& e) override {
    if (refuse && e.get_type() == html::event_exchange::drag_accept) e.set_result(tool::value::make_bool(false));
    return !e.is_sinking();
  }
  bool refuse;
};

// Two acceptors, p above q, with a and b as children of p. Both are 300 pixels wide, so a point at
// x = 390 lies beside them.
const char* const drop_page =
    "<div id=p style=\"width:300px;height:100px\"><span id=a style=\"display:inline-block;width:50px\">a</span> "
    "<span id=b style=\"display:inline-block;width:50px\">b</span></div>"
    "<div id=q style=\"width:300px;height:50px\"></div>";

// The point is in view coordinates. Callers add 2 to an element's corner so that the point falls
// inside it and not on its edge.
html::view::exchange_params step_at(input_test::input_page& page, int x, int y, data* d) {
  html::view::exchange_params p;
  p.operation = 3;
  p.data = d;
  p.point = {x, y};
  (void)page;
  return p;
}

// A log entry reads as element, group and code, then v while sinking or ^ while bubbling. Code 7
// is the accept query, 0 the enter, 1 the leave, 2 the move and 3 the drop.
TEST(ViewDragDrop, ThePointerMovesOverChildrenOfOneAcceptor) {
  input_test::input_page page(drop_page);
  page.log.groups = "x";
  page.log.takes = {"p:x7", "p:x2", "p:x3"};
  tool::handle<data> d = data_of({new text_item(u"t")});
  gool::point a = page.at(u"a")->get_position_in_view(page.v()), b = page.at(u"b")->get_position_in_view(page.v());
  // The return value tells whether the step's own record was taken, not whether a target was
  // found. Here p accepts the query (x7) but does not take the enter (x0), so the call gives false
  // although p is the target. The move and the drop below give true, as x2 and x3 are in the list.
  EXPECT_FALSE(page.v()->on_drag_enter(step_at(page, a.x + 2, a.y + 2, d.ptr())));
  EXPECT_EQ(page.v()->drop_target.ptr(), page.at(u"p"));
  EXPECT_EQ(page.log.take(), "p:x7v a:x7v a:x7^ p:x7^ p:x0v p:x0^") << "the query sinks and bubbles, then the enter";
  EXPECT_TRUE(page.v()->on_drag_over(step_at(page, b.x + 2, b.y + 2, d.ptr())));
  EXPECT_EQ(page.log.take(), "p:x7v b:x7v b:x7^ p:x7^ p:x2v p:x2^") << "no leave and no enter inside one acceptor";
  EXPECT_TRUE(page.v()->on_drop(step_at(page, b.x + 2, b.y + 2, d.ptr())));
  EXPECT_EQ(page.log.take(), "p:x7v b:x7v b:x7^ p:x7^ p:x3v p:x3^");
  // The drop has kept p as the target, so this leave still has an element to send x1 to, and only
  // then is the target cleared.
  page.v()->on_drag_leave(nullptr);
  EXPECT_EQ(page.log.take(), "p:x1v p:x1^");
  EXPECT_EQ(page.v()->drop_target.ptr(), nullptr);
  EXPECT_FALSE(page.v()->on_drop(step_at(page, 390, 290, d.ptr()))) << "a drop on nothing";
}

TEST(ViewDragDrop, MovingToAnotherAcceptorLeavesTheOldOne) {
  input_test::input_page page(drop_page);
  page.log.groups = "x";
  page.log.takes = {"p:x7", "q:x7"};
  tool::handle<data> d = data_of({new text_item(u"t")});
  gool::point a = page.at(u"a")->get_position_in_view(page.v()), q = page.at(u"q")->get_position_in_view(page.v());
  page.v()->on_drag_enter(step_at(page, a.x + 2, a.y + 2, d.ptr()));
  // Empties the log, so that the expectation below covers the move alone.
  page.log.take();
  // The order matters to the page: q is asked first, and once it has accepted, p gets its leave, q
  // its enter and then the move itself. The old target is not asked again and hears only the
  // leave.
  page.v()->on_drag_over(step_at(page, q.x + 2, q.y + 2, d.ptr()));
  EXPECT_EQ(page.log.take(), "q:x7v q:x7^ p:x1v p:x1^ q:x0v q:x0^ q:x2v q:x2^");
  EXPECT_EQ(page.v()->drop_target.ptr(), page.at(u"q"));
}

TEST(ViewDragDrop, ADropOnNothingLeavesTheDropTarget) {
  input_test::input_page page(drop_page);
  page.log.groups = "x";
  page.log.takes = {"p:x7"};
  tool::handle<data> d = data_of({new text_item(u"t")});
  gool::point a = page.at(u"a")->get_position_in_view(page.v());
  page.v()->on_drag_enter(step_at(page, a.x + 2, a.y + 2, d.ptr()));
  page.log.take();
  // A disabled root takes no input: the drop falls on no element.
  page.v()->get_root_element()->set_state(page.v(), html::state::disabled);
  EXPECT_FALSE(page.v()->on_drop(step_at(page, a.x + 2, a.y + 2, d.ptr())));
  EXPECT_EQ(page.log.take(), "p:x1v p:x1^") << "a leave, and no drop";
  EXPECT_EQ(page.v()->drop_target.ptr(), nullptr);
}

TEST(ViewDragDrop, AnAncestorAcceptingWhileSinkingWins) {
  input_test::input_page page(drop_page);
  page.log.groups = "x";
  // Both elements would take the query. It sinks through p before it reaches a, so the outer
  // element becomes the target.
  page.log.takes = {"p:x7", "a:x7"};
  tool::handle<data> d = data_of({new text_item(u"t")});
  gool::point a = page.at(u"a")->get_position_in_view(page.v());
  page.v()->on_drag_enter(step_at(page, a.x + 2, a.y + 2, d.ptr()));
  EXPECT_EQ(page.v()->drop_target.ptr(), page.at(u"p"));
}

TEST(ViewDragDrop, ARefusedQueryLeavesNoDropTarget) {
  input_test::input_page page(drop_page);
  page.at(u"p")->attach_behavior(page.v(), new drop_taker(true));
  page.log.groups = "x";
  tool::handle<data> d = data_of({new text_item(u"t")});
  gool::point a = page.at(u"a")->get_position_in_view(page.v());
  page.v()->on_drag_enter(step_at(page, a.x + 2, a.y + 2, d.ptr()));
  EXPECT_EQ(page.v()->drop_target.ptr(), nullptr);
  page.log.take();
  // Acceptance is asked for anew at each step, even when the step before was refused. The move and
  // the drop therefore log four query entries each, and neither is followed by a record of its
  // own.
  EXPECT_FALSE(page.v()->on_drag_over(step_at(page, a.x + 2, a.y + 2, d.ptr())));
  EXPECT_FALSE(page.v()->on_drop(step_at(page, a.x + 2, a.y + 2, d.ptr())));
  EXPECT_EQ(page.log.take(), "p:x7v a:x7v a:x7^ p:x7^ p:x7v a:x7v a:x7^ p:x7^") << "only the queries";
}

TEST(ViewDragDrop, TheAcceptingControlsElementShowsTheDragOver) {
  input_test::input_page page(drop_page);
  html::element* p = page.at(u"p");
  // No takes are set in the log here: the control alone accepts the query, and its element gets
  // the state.
  p->attach_behavior(page.v(), new drop_taker());
  tool::handle<data> d = data_of({new text_item(u"t")});
  gool::point a = page.at(u"a")->get_position_in_view(page.v());
  page.v()->on_drag_enter(step_at(page, a.x + 2, a.y + 2, d.ptr()));
  EXPECT_TRUE(p->has_state(html::state::drag_over));
  page.v()->on_drag_cancel(nullptr);
  EXPECT_FALSE(p->has_state(html::state::drag_over)) << "a cancel leaves the drop target";
}

TEST(ViewDragDrop, DragMouseRecordsMarkTheirTargetOnly) {
  input_test::input_page page(drop_page);
  html::element *a = page.at(u"a"), *p = page.at(u"p");
  // The order of the codes counts: the state that drag_out must clear is the one set by drag_in in
  // the round before.
  for (int code : {html::event_mouse::mouse_drag_in, html::event_mouse::mouse_drag_out}) {
    html::event_mouse rec(a, code | html::event::sinking);
    page.v()->send_mouse_event(a, rec);
    // The same record goes out a second time without the sinking bit, as its bubbling pass. It
    // travels through p both times, yet p must not get the state.
    rec.code = code;
    page.v()->send_mouse_event(a, rec);
    EXPECT_EQ(a->has_state(html::state::drag_over), code == html::event_mouse::mouse_drag_in) << code;
    EXPECT_FALSE(p->has_state(html::state::drag_over)) << code;
  }
}

// Keeps what the view hands its window's drag loop; its paragraphs are shaped as a window's.
class dragging_view : public html::view {
public:
  bool analyze_text_flow(html::element* block, html::tflow::text_flow& flow, tool::slice<html::node_handle> nodes) override {
    return d2d::analyze_text_flow(this, block, flow, nodes);
  }
  // The effect goes both ways: on entry it holds the operations offered, on return the one
  // performed. The arguments are kept in handles, so the test can look at them after the drag has
  // ended.
  bool do_drag_drop(data* d, int32_t& effect, html::element* source, gool::bitmap* picture, gool::point hot_spot) override {
    dragged = d;
    offered = effect;
    from = source;
    this->picture = picture;
    this->hot_spot = hot_spot;
    // Read during the call, because the state of the source at this moment is what the test is
    // about.
    source_state = source->has_state(html::state::drag_source);
    effect = 1;
    return true;
  }
  tool::handle<data> dragged;
  int32_t offered = 0;
  html::element_handle from;
  tool::handle<gool::bitmap> picture;
  gool::point hot_spot;
  // Starts as true, so that finding it false proves that the drag loop was reached.
  bool source_state = true;
};

TEST(ViewDragElement, ThePictureFollowsThePressPoint) {
  tool::handle<dragging_view> v(new dragging_view());
  layout_test::laid_out page = layout_test::lay_out(
      "<style>#s { background: red } #s:drag-source { background: blue }</style>"
      "<p>x <span id=s style=\"display:inline-block;width:40px;height:20px\">x</span>"
      " <span id=h style=\"display:inline-block;width:20000px;height:5px\"></span></p>",
      400, 200, v.ptr());
  html::element* s = page.by_id(u"s");
  gool::point at = s->get_position_in_view(v.ptr());
  // The hot spot is the press point relative to the corner of the element: (at.x + 7, at.y + 5)
  // less (at.x, at.y) gives (7, 5), wherever the layout puts the span.
  v->mouse_down_pos = {at.x + 7, at.y + 5};
  tool::handle<data> d = data_of({new text_item(u"t"), files({u"/etc/passwd"}).ptr()});
  int32_t effect = 3;
  ASSERT_TRUE(v->drag_element(s, d.ptr(), effect));
  EXPECT_EQ(v->offered, 3);
  EXPECT_EQ(effect, 1) << "the effect performed comes back";
  EXPECT_EQ(v->from.ptr(), s);
  EXPECT_FALSE(v->source_state) << "its dragged look is over once the picture is taken";
  ASSERT_TRUE(v->picture);
  EXPECT_EQ(v->picture->width(), 40);
  EXPECT_EQ(v->picture->height(), 20);
  EXPECT_EQ(v->hot_spot.x, 7);
  EXPECT_EQ(v->hot_spot.y, 5);
  // Pixels lie row by row, 40 to a row, so (7, 5) is index 207. The value is opaque blue, the
  // background under :drag-source; the normal look would give red.
  EXPECT_EQ(v->picture->pixels()[size_t(5 * 40 + 7)], 0xFF0000FFu) << "the picture shows the dragged look";
  EXPECT_EQ(std::string(v->dragged->origin.compose().c_str()), std::string(page.doc->get_url().compose().c_str()))
      << "the set knows its document";
  // An element too large for a picture is dragged without one.
  v->picture = nullptr;
  effect = 1;
  // The span is 20000 pixels wide. The missing picture is no failure: the drag still runs and
  // reports success.
  ASSERT_TRUE(v->drag_element(page.by_id(u"h"), d.ptr(), effect));
  EXPECT_FALSE(v->picture);
}

TEST(ViewDragElement, AnImageIsItsOwnPictureWithTheRootAsSource) {
  tool::handle<dragging_view> v(new dragging_view());
  layout_test::laid_out page = layout_test::lay_out("<p>x</p>", 100, 50, v.ptr());
  tool::handle<gool::bitmap> image(new gool::bitmap(gool::size{12, 8}, false, true));
  tool::handle<data> d = data_of({new text_item(u"t")});
  int32_t effect = 2;
  // Refused before the drag loop is entered, so nothing is recorded and the effect is still 2 for
  // the next call.
  EXPECT_FALSE(v->start_image_drag(d.ptr(), effect, page.doc.ptr(), nullptr, {0, 0})) << "no picture, no drag";
  EXPECT_FALSE(v->dragged);
  ASSERT_TRUE(v->start_image_drag(d.ptr(), effect, page.doc.ptr(), image.ptr(), {3, 4}));
  EXPECT_EQ(v->offered, 2);
  EXPECT_EQ(effect, 1);
  EXPECT_EQ(v->from.ptr(), page.doc.ptr());
  // The bitmap passed in is handed on itself, not a copy, and the hot spot is used as given,
  // without regard to any press point.
  EXPECT_EQ(v->picture.ptr(), image.ptr());
  EXPECT_EQ(v->hot_spot.x, 3);
  EXPECT_EQ(v->hot_spot.y, 4);
  EXPECT_EQ(std::string(v->dragged->origin.compose().c_str()), std::string(page.doc->get_url().compose().c_str()));
  EXPECT_EQ(v->cursor_locked, 0) << "the pointer's shape is the page's again";
}

}  // namespace
