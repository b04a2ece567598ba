// The editors in a window, by mouse input injected through the testing API. Drag and drop of
// text: the press inside the selection, the moves that start the window's drag loop and the
// release that drops; a move within one editor or between two (a rich editor's too), a copy
// with Ctrl or from a read-only editor, a drop on the dragged selection itself, a move the
// target cannot take whole, a password that never lets its text go, and the drop caret in
// pixels. Then the composition's line in a default-styled field, and the press on a field's
// icon.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "controls_page.h"
#include "richtext_page.h"
#include "html/behaviors/text_editors.h"
#include "html/dom/text.h"
#include "html/view/clipboard_data.h"
#include "platform/windows/window_fixture.h"

namespace {

using html::behavior::textarea_ctl;

using test_support::ascii;

// A window that lets the test go on with its input once its drag loop starts.
class dragging_window : public d2d::frame_window {
public:
  using d2d::frame_window::frame_window;
  bool do_drag_drop(html::clipboard::data* d, int32_t& effect, html::element* source, gool::bitmap* picture,
                    gool::point hot_spot) override {
    if (on_drag_start) on_drag_start();
    return d2d::frame_window::do_drag_drop(d, effect, source, picture, hot_spot);
  }
  std::function<void()> on_drag_start;
};

class EditorWindow : public mswin::testing::WindowFixture {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    winapi_testing::reset_input();
    w = make_frame<dragging_window>(640, 120);
    ASSERT_TRUE(w->get_hwnd());
    ShowWindow(w->get_hwnd(), SW_SHOW);
    SetForegroundWindow(w->get_hwnd());
    SetFocus(w->get_hwnd());
    ASSERT_TRUE(w->load_url(
        "data:text/html,<html style='margin:0'><body style='margin:0;padding:10px'>"
        "<input id=a value='hello world'> <input id=b value='xy'> <input id=r readonly value='fixed'> "
        "<input type=password id=p value='secret'> <input id=m maxlength=3 value=''>"
        "<textarea id=t style='text-selection-caret-color:red'>line</textarea>"
        "<input id=s value=query style='foreground-image:url(trovex:cut.png);foreground-repeat:no-repeat;"
        "foreground-position:right center'></body></html>"));
    pump();
  }
  void TearDown() override {
    winapi_testing::reset_input();
    if (w) w->unload_document(true);
    w.reset();
    WindowFixture::TearDown();
  }
  html::element* at(const char16_t* id) { return w->get_document()->find_by_id(tool::wchars(id, 1)); }
  textarea_ctl* editor(const char16_t* id) {
    for (html::ctl* b = at(id)->behaviors.ptr(); b; b = b->next.ptr())
      if (auto* t = dynamic_cast<textarea_ctl*>(b)) return t;
    return nullptr;
  }
  std::string text(const char16_t* id) {
    tool::ustring out;
    editor(id)->get_text(w.ptr(), at(id), out);
    return ascii(out.to_slice());
  }
  // The client point of the caret place before character i of the editor's shown text (the
  // middle of an empty editor).
  gool::point client_point(const char16_t* id, int i) {
    html::ensure_element_layout(at(id), w.ptr());
    html::node* t = at(id)->children[0].ptr();
    int n = int(t->get_text_slice().length);
    if (n == 0) {
      gool::rect box = at(id)->border_box(w.ptr(), 4);
      return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }
    html::bookmark b;
    b.target = t;
    b.pos = std::min(i, n - 1);
    b.after = i >= n;
    gool::rect r = b.caret_rect(w.ptr());
    return {r.left + 1, (r.top + r.bottom) / 2};
  }
  POINT point_of(const char16_t* id, int i) {
    gool::point c = client_point(id, i);
    POINT p{c.x, c.y};
    ClientToScreen(w->get_hwnd(), &p);
    return p;
  }
  void reset_texts() {
    const std::pair<const char16_t*, const char16_t*> texts[] = {
        {u"a", u"hello world"}, {u"b", u"xy"}, {u"r", u"fixed"}, {u"p", u"secret"}, {u"m", u""}};
    for (auto [id, t] : texts) editor(id)->set_text(w.ptr(), at(id), tool::wchars(t));
    pump();
  }
  // Pressed at from, moved half way (which starts a drag), then on to to and released there,
  // Ctrl held when asked. The rest of the input comes once the window's drag loop runs, so that
  // the loop sees the pointer move over the target before the release.
  void drag(POINT from, POINT to, bool ctrl = false) {
    // Long after the last press: never a double click.
    advance(1000);
    if (ctrl) winapi_testing::key(VK_CONTROL, true);
    winapi_testing::mouse_button(VK_LBUTTON, true, from);
    pump();
    bool released = false;
    w->on_drag_start = [&] {
      winapi_testing::mouse_move(to);
      winapi_testing::mouse_button(VK_LBUTTON, false, to);
      released = true;
    };
    winapi_testing::mouse_move({(from.x + to.x) / 2, (from.y + to.y) / 2});
    pump();
    if (!released) w->on_drag_start();
    pump();
    w->on_drag_start = nullptr;
    if (ctrl) winapi_testing::key(VK_CONTROL, false);
    pump();
  }
  // The window's image, painted anew.
  winapi_testing::window_pixels shot() {
    InvalidateRect(w->get_hwnd(), nullptr, FALSE);
    UpdateWindow(w->get_hwnd());
    return winapi_testing::backing_image(w->get_hwnd());
  }
  // The rows of the element's border box that hold at least min pixels of the colour.
  std::vector<int> rows_of(const char16_t* id, uint32_t color, int min = 3) {
    winapi_testing::window_pixels image = shot();
    gool::rect box = at(id)->border_box(w.ptr(), 4);
    std::vector<int> rows;
    for (int y = std::max(0, box.top); y < std::min(box.bottom, image.height); ++y) {
      int n = 0;
      for (int x = std::max(0, box.left); x < std::min(box.right, image.width); ++x) n += image.at(x, y) == color;
      if (n >= min) rows.push_back(y);
    }
    return rows;
  }
  tool::handle<dragging_window> w;
};

TEST_F(EditorWindow, TextMovesOrCopiesByTheDrop) {
  struct drag_case {
    const char* name;
    const char16_t* from;
    int start, end, press;   // the selection and the character pressed on
    const char16_t* to;
    int drop;                // the character dropped before
    bool ctrl;
    const char* source;      // both texts afterwards
    const char* target;
  } cases[] = {
      {"a move within one editor", u"a", 0, 5, 2, u"a", 11, false, " worldhello", " worldhello"},
      {"a move to another editor", u"a", 6, 11, 8, u"b", 1, false, "hello ", "xworldy"},
      {"Ctrl copies", u"a", 0, 5, 1, u"b", 2, true, "hello world", "xyhello"},
      {"a read-only editor only copies", u"r", 0, 5, 2, u"b", 0, false, "fixed", "fixedxy"},
      {"a drop on the selection itself does nothing", u"a", 0, 5, 1, u"a", 4, false, "hello world", "hello world"},
      {"a move the target cannot take whole is refused", u"a", 0, 5, 1, u"m", 0, false, "hello world", ""},
      {"a copy there takes what fits", u"a", 0, 5, 1, u"m", 0, true, "hello world", "hel"},
      {"a password never starts a drag", u"p", 0, 6, 2, u"b", 1, false, "secret", "xy"},
  };
  for (const drag_case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_texts();
    POINT drop_point = point_of(c.to, c.drop);
    editor(c.from)->set_selection_range(c.start, c.end);
    pump();
    drag(point_of(c.from, c.press), drop_point, c.ctrl);
    EXPECT_EQ(text(c.from), c.source);
    EXPECT_EQ(text(c.to), c.target);
    EXPECT_FALSE(editor(c.to)->get_selection_ctx()->alt_caret.is_valid()) << "the drop caret goes with the drag";
  }
}

TEST_F(EditorWindow, EachMoveIsOneUndoStep) {
  editor(u"a")->set_selection_range(0, 5);
  drag(point_of(u"a", 2), point_of(u"a", 11));
  ASSERT_EQ(text(u"a"), " worldhello");
  EXPECT_TRUE(editor(u"a")->undo(w.ptr()));
  EXPECT_EQ(text(u"a"), "hello world") << "taken out and put back: one step";
  EXPECT_FALSE(editor(u"a")->can_undo());
  editor(u"a")->set_selection_range(6, 11);
  drag(point_of(u"a", 8), point_of(u"b", 1));
  ASSERT_EQ(text(u"b"), "xworldy");
  EXPECT_TRUE(editor(u"b")->undo(w.ptr()));
  EXPECT_EQ(text(u"b"), "xy");
  EXPECT_TRUE(editor(u"a")->undo(w.ptr()));
  EXPECT_EQ(text(u"a"), "hello world");
}

// A rich-text editor's selection dragged into another editor: a move takes it away from its own
// editor there as a step of that editor, the drop a step of the target; Ctrl copies.
TEST_F(EditorWindow, RichTextMovesIntoAnotherEditorOrCopies) {
  ASSERT_TRUE(w->load_url(
      "data:text/html,<html style='margin:0'><body style='margin:0;padding:10px'>"
      "<div id=x style='behavior:richtext;width:200px;height:40px'><p>hello world</p></div>"
      "<div id=y style='behavior:richtext;width:200px;height:40px'><p>xy</p></div>"
      "<textarea id=t>line</textarea></body></html>"));
  pump();
  auto rich = [&](const char16_t* id) -> html::behavior::richtext_ctl* {
    for (html::ctl* b = at(id)->behaviors.ptr(); b; b = b->next.ptr())
      if (auto* r = dynamic_cast<html::behavior::richtext_ctl*>(b)) return r;
    return nullptr;
  };
  auto in_text = [&](const char16_t* id, int i) {
    html::element* p = rich(id)->get_root()->get_first_element_child();
    html::bookmark b;
    b.target = p->children[0].ptr();
    b.pos = i;
    return b;
  };
  auto screen_at = [&](const char16_t* id, int i) {
    gool::rect r = in_text(id, i).caret_rect(w.ptr());
    POINT p{r.left + 1, (r.top + r.bottom) / 2};
    ClientToScreen(w->get_hwnd(), &p);
    return p;
  };
  auto content = [&](const char16_t* id) { return controls_test::markup_of(rich(id)->get_root()); };
  struct move_case {
    const char* name;
    const char16_t* to;
    bool ctrl;
    const char* source;
    const char* target;
  } cases[] = {
      {"moved into the other rich editor", u"y", false, "<text>hello&nbsp;</text>", "<text>xworldy</text>"},
      {"copied there with Ctrl", u"y", true, "<text>hello world</text>", "<text>xworldy</text>"},
      {"moved into a text area", u"t", false, "<text>hello&nbsp;</text>", "lworldine"},
  };
  for (const move_case& c : cases) {
    SCOPED_TRACE(c.name);
    rich(u"x")->set_text(w.ptr(), at(u"x"), tool::wchars(u"hello world"));
    rich(u"y")->set_text(w.ptr(), at(u"y"), tool::wchars(u"xy"));
    editor(u"t")->set_text(w.ptr(), at(u"t"), tool::wchars(u"line"));
    pump();
    ASSERT_TRUE(rich(u"x")->select(w.ptr(), in_text(u"x", 11), in_text(u"x", 6)));
    pump();
    const POINT drop = c.to[0] == u't' ? point_of(u"t", 1) : screen_at(u"y", 1);
    drag(screen_at(u"x", 8), drop, c.ctrl);
    EXPECT_EQ(content(u"x"), c.source);
    EXPECT_EQ(c.to[0] == u't' ? text(u"t") : content(u"y"), c.target);
    if (c.ctrl) continue;
    ASSERT_TRUE(rich(u"x")->history.undo(w.ptr()));
    EXPECT_EQ(content(u"x"), "<text>hello world</text>") << "one step takes it out";
  }
}

TEST_F(EditorWindow, TheDropCaretShowsWhereTheTextWouldGo) {
  auto reds = [&] { return int(rows_of(u"t", 0xFFFF0000u, 1).size()); };
  tool::handle<html::clipboard::data> d(new html::clipboard::data());
  d->add_item(new html::clipboard::text_item(tool::ustring(u"dropped")));
  html::view::exchange_params step;
  step.operation = 2;
  step.data = d.ptr();
  step.point = client_point(u"t", 2);
  EXPECT_EQ(reds(), 0) << "no caret without the focus";
  w->on_drag_enter(step);
  EXPECT_TRUE(w->on_drag_over(step));
  EXPECT_GT(reds(), 5) << "the drop caret in the caret's colour, rows high";
  w->on_drag_leave(nullptr);
  EXPECT_EQ(reds(), 0) << "gone when the drag leaves";
  w->on_drag_enter(step);
  w->on_drag_over(step);
  EXPECT_TRUE(w->on_drop(step));
  EXPECT_EQ(text(u"t"), "lidroppedne");
  EXPECT_EQ(w->focus_element.ptr(), at(u"t")) << "the drop focuses the editor";
}

TEST_F(EditorWindow, TheCompositionLineLiesUnderTheTextInsideTheField) {
  w->set_focus(at(u"b"), 1, false);
  pump();
  uint32_t line = editor(u"b")->get_selection_background(w.ptr()) | 0xFF000000u;
  EXPECT_TRUE(rows_of(u"b", line).empty());
  // Japanese comes in a fallback font whose taller metrics make the line taller than the field.
  w->on_composition(0, tool::wchars(u"\u306b\u307b\u3093\u3054"), {}, -1);
  pump();
  std::vector<int> rows = rows_of(u"b", line);
  ASSERT_FALSE(rows.empty()) << "the composition is underlined";
  gool::rect box = at(u"b")->border_box(w.ptr(), 4);
  // One pixel of border and two of padding below the text.
  EXPECT_LT(rows.back(), box.bottom - 3) << "above the padding and the border, bottom " << box.bottom;
  EXPECT_GT(rows.front(), (box.top + box.bottom) / 2) << "below the middle of the text";
  w->on_composition(1, tool::wchars(u"\u306b\u307b\u3093\u3054"), {}, -1);
  pump();
}

TEST_F(EditorWindow, APressOnTheIconClearsTheField) {
  shot();
  gool::rect box = at(u"s")->border_box(w.ptr(), 4);
  struct icon_case {
    const char* name;
    gool::point at;
    const char* text;
  } cases[] = {
      {"beside the icon", {box.left + 6, (box.top + box.bottom) / 2}, "query"},
      {"on the icon", {box.right - 10, (box.top + box.bottom) / 2}, ""},
  };
  for (const icon_case& c : cases) {
    advance(1000);
    POINT p{c.at.x, c.at.y};
    ClientToScreen(w->get_hwnd(), &p);
    winapi_testing::click(p);
    pump();
    EXPECT_EQ(text(u"s"), c.text) << c.name;
  }
}

}  // namespace
