// The selectable area tried as a user would: a note with two paragraphs, a link, an image, a
// password field and a table, driven by the view's mouse and key entries on the manual clock;
// what is selected, copied and dragged out is read back from the selection, the clipboard and
// the data the drag loop was given.
#include <gtest/gtest.h>

#include <string>

#include "controls_page.h"
#include "popup_host.h"
#include "html/behaviors/htmlarea_ctl.h"
#include "html/behaviors/menus.h"
#include "html/dom/selector_query.h"
#include "html/view/clipboard.h"
#include "html/view/clipboard_data.h"
#include "support/strings.h"

namespace {

using controls_test::control_of;
using html::behavior::htmlarea_ctl;
using test_support::ascii;

// Keeps the data the view hands its window's drag loop; its popups need no window.
class area_drag_view : public controls_test::popup_host {
public:
  // Runs no drag loop: it records what was offered and reports at once that the drag ended with
  // effect 1. The effect is read before it is overwritten, because the same parameter carries the
  // offer in and the result out.
  bool do_drag_drop(html::clipboard::data* d, int32_t& effect, html::element*, gool::bitmap*, gool::point) override {
    dragged = d;
    offered = effect;
    effect = 1;
    return true;
  }
  // Null until a drag has started, and a handle so that the data can still be read after the drag
  // is over.
  tool::handle<html::clipboard::data> dragged;
  int32_t offered = 0;
};

// The tests count units in these texts. In the first paragraph "beta" covers units 6 to 10 and the
// whole text ends at 30; "ab link" is a short line between two longer ones, which the test of the
// down key needs.
constexpr const char* note_markup =
    "<div id=note style='behavior: selectable; width: 420px; font: 16px sans-serif'>"
    "<p id=p1>Alpha beta gamma delta epsilon</p>"
    "<p id=p2>ab <a href='#x' id=link>link</a><br>a third line that is longer than the rest</p>"
    "<img id=img style='width: 30px; height: 20px' alt='pic'> "
    "<input id=pw type=password value='secret'>"
    "<table><tr><td id=cell>cell</td></tr></table></div>";

struct note_page : controls_test::controls_page {
  // host() is static because it runs for the base class's argument, before this object exists.
  note_page() : controls_page(note_markup, 500, 400, host()) {}
  // Popups are closed while the view is still there, before the base class takes the page down.
  ~note_page() { v()->close_all_popups(); }
  static area_drag_view* host() { return new area_drag_view(); }
  area_drag_view* drag_view() const { return static_cast<area_drag_view*>(v()); }
  htmlarea_ctl* area() const { return control_of<htmlarea_ctl>(at(u"note")); }
  // Both pointers are followed unchecked, so the note must already have its control.
  html::selection_ctx& selection() const { return *area()->get_selection_ctx(); }
  // The point of the text of an element at a unit (its first text node), in view coordinates.
  gool::point char_point(const char16_t* id, int unit) const {
    // The element's first child must be its text node, as it is for p1, p2, link and cell. One
    // pixel right of the caret's edge lies inside the character that begins at the unit, so a
    // click there finds that same unit.
    html::bookmark b;
    b.target = at(id)->children[0];
    b.pos = unit;
    gool::rect r = b.caret_rect(v());
    return {r.left + 1, (r.top + r.bottom) / 2};
  }
  void double_click(gool::point p, uint32_t keys = 0) {
    down(p, 1, keys);
    up(p, 1, keys);
    // The second press goes to the view directly as a mouse event of its own kind, in place of
    // another down(). The clock stands still between the two clicks, and the work they post runs
    // once both are over.
    v()->on_mouse(5, 1, keys, p, 4);
    up(p, 1, keys);
    settle();
  }
  // After the time a triple click takes, so that no click makes one.
  void click_at(gool::point p, uint32_t buttons = 1) {
    winapi_testing::advance_clock(500);
    move(p);
    down(p, buttons);
    up(p, buttons);
    settle();
  }
  std::string selected() const { return ascii(selection().get_selected_text(v()).to_slice()); }
  // The caret as "id:unit" of the element whose text holds it.
  std::string caret_at() const {
    const html::bookmark& c = selection().caret;
    html::element* e = c.target ? c.target->get_element_self() : nullptr;
    tool::ustring id;
    if (e) e->attributes.try_get(html::attribute::id_id, id);
    // A bookmark can stand before or after its unit, and both forms are brought to one number:
    // after unit 2 and before unit 3 both read as 3. Without a target the id stays empty and the
    // text begins with the colon.
    return ascii(id.to_slice()) + ":" + std::to_string(c.at() + (c.after ? 1 : 0));
  }
  void fade(int ms) {
    // The clock moves in steps of 10 ms with the timers fired at each, so a timer that is set
    // again by its own callback gets its further turns. fade(400) makes 40 such steps.
    for (int t = 0; t < ms; t += 10) {
      winapi_testing::advance_clock(10);
      v()->fire_due_timers();
    }
  }
};

TEST(HtmlArea, IsTheSelectableBehavior) {
  note_page p;
  ASSERT_NE(p.area(), nullptr);
  EXPECT_EQ(p.area()->get_name(), tool::string("selectable"));
  EXPECT_EQ(p.area()->get_type(), 12);
  // The area lets its text be selected but not edited, which is why its drags offer a copy and no
  // move.
  EXPECT_TRUE(p.area()->is_readonly(p.at(u"note")));
}

TEST(HtmlArea, AClicksCaretFadesWithinASecond) {
  note_page p;
  p.click_at(p.char_point(u"p1", 3));
  EXPECT_EQ(p.caret_at(), "p1:3");
  EXPECT_EQ(p.area()->caret_alpha(), 255);
  p.fade(400);
  EXPECT_GT(p.area()->caret_alpha(), 0) << "still fading";
  // Together with the 400 ms before, 1100 ms have now passed since the click.
  p.fade(700);
  EXPECT_EQ(p.area()->caret_alpha(), 0);
}

TEST(HtmlArea, ClicksSelectWordsLinesAndBlocks) {
  struct mouse_case {
    const char* name;
    int clicks;
    uint32_t keys;
    const char* selected;
  } cases[] = {
      {"double click: the word", 2, 0, "beta"},
      {"Ctrl+double click: the line", 2, 1, "Alpha beta gamma delta epsilon"},
      {"triple click: the block", 3, 0, "Alpha beta gamma delta epsilon"},
  };
  for (const mouse_case& c : cases) {
    note_page p;
    // Unit 8 is the "t" of "beta", well inside the word, so neither neighbour can be meant.
    gool::point at = p.char_point(u"p1", 8);
    p.double_click(at, c.keys);
    if (c.clicks == 3) {
      // Pressed again without moving the clock, so that it joins the double click as the third
      // one.
      p.down(at);
      p.up(at);
      p.settle();
    }
    EXPECT_EQ(p.selected(), c.selected) << c.name;
  }
  note_page p;
  p.double_click(p.char_point(u"p1", 8));
  EXPECT_EQ(p.caret_at(), "p1:6") << "the caret stands at the word's start";
}

TEST(HtmlArea, ShiftArrowsExtendAndPlainArrowsCollapse) {
  note_page p;
  p.click_at(p.char_point(u"p1", 0));
  // Three steps from unit 0 select units 0 to 3 and leave the caret at 3. The plain arrow that
  // follows must go to 0, the start of the selection, and not to 2, one step back from the caret.
  for (int i = 0; i < 3; ++i) p.key(html::behavior::keys::right, html::behavior::keys::shift);
  EXPECT_EQ(p.selected(), "Alp");
  p.key(html::behavior::keys::left);
  EXPECT_EQ(p.caret_at(), "p1:0") << "the selection's start, wherever the caret was";
  EXPECT_EQ(p.selected(), "");
}

TEST(HtmlArea, RepeatedDownKeepsTheColumn) {
  note_page p;
  // Unit 20 lies far to the right of where the second line, "ab link", ends. The first step down
  // has to stop at that line's end, while the column aimed at is remembered for the second.
  gool::point start = p.char_point(u"p1", 20);
  p.click_at(start);
  p.key(html::behavior::keys::down);
  EXPECT_EQ(p.caret_at(), "link:4") << "the short line's end";
  p.key(html::behavior::keys::down);
  gool::rect r = p.selection().caret.caret_rect(p.v());
  // The caret can stand only between characters, and these differ in width from line to line, so
  // the column is met within 8 pixels and not exactly.
  EXPECT_NEAR(r.left, start.x, 8) << "back at the starting column";
}

TEST(HtmlArea, NavigationCommandsMoveTheCaret) {
  // Each command starts from unit 8 on a page of its own. The paragraph fits on one line, so the
  // line commands and the paragraph commands end at the same places, 0 and 30.
  struct command_case {
    const char16_t* name;
    const char* caret;
  } cases[] = {
      {u"navigate:forward", "p1:9"},        {u"navigate:backward", "p1:7"},
      {u"navigate:word-start", "p1:6"},     {u"navigate:word-end", "p1:10"},
      {u"navigate:line-start", "p1:0"},     {u"navigate:line-end", "p1:30"},
      {u"navigate:para-start", "p1:0"},     {u"navigate:para-end", "p1:30"},
      {u"navigate:start", "p1:0"},          {u"navigate:end", nullptr},
      {u"navigate:down", "link:4"},         {u"navigate:up", "p1:8"},
  };
  for (const command_case& c : cases) {
    note_page p;
    p.click_at(p.char_point(u"p1", 8));
    html::element* note = p.at(u"note");
    // The command runs in each case, but its result is excused for "navigate:up": the caret is on
    // the first line already and stays at unit 8.
    EXPECT_TRUE(p.v()->check_and_exec_command(note, note, tool::wchars(c.name, std::char_traits<char16_t>::length(c.name)),
                                              tool::value::make_bool(false)) ||
                std::u16string(c.name) == u"navigate:up")
        << ascii(c.name);
    // For "navigate:end" no fixed place is named; the caret must stand at or beyond the end of the
    // last cell's text.
    if (c.caret) EXPECT_EQ(p.caret_at(), c.caret) << ascii(c.name);
    else EXPECT_GE(html::bookmark::compare(p.selection().caret, p.at(u"cell")->make_end_position()), 0) << "past the table's last cell";
  }
}

TEST(HtmlArea, AnImageIsSelectedWholeOnRelease) {
  note_page p;
  p.click_at(p.middle(u"img"));
  html::element* img = p.at(u"img");
  // The selection must hold the image and nothing else, from its own start to its own end, and
  // count as an element selection rather than text.
  html::bookmark_range r = p.selection().normalized_range();
  EXPECT_TRUE(r.start.same_as(img->make_start_position()));
  EXPECT_TRUE(r.end.same_as(img->make_end_position()));
  EXPECT_EQ(p.selection().selection_type(p.v()), html::selection_ctx::type_element);
}

TEST(HtmlArea, APressInsideTheSelectionCollapsesOrDragsIt) {
  note_page p;
  p.double_click(p.char_point(u"p1", 8));
  ASSERT_EQ(p.selected(), "beta");
  // The press lands inside the selected word. click_at() lets time pass first, so this is a new
  // single click and not the third of a triple one, which would select the block.
  p.click_at(p.char_point(u"p1", 8));
  EXPECT_EQ(p.selected(), "") << "released without a drag: collapsed at the release";
  EXPECT_EQ(p.caret_at(), "p1:8");

  // The click above collapsed the selection, so there has to be a new one to drag.
  p.double_click(p.char_point(u"p1", 8));
  gool::point from = p.char_point(u"p1", 8);
  // Without this wait the press would continue the double click instead of starting a drag.
  winapi_testing::advance_clock(500);
  p.down(from);
  // The button is held while the pointer moves 30 pixels each way, which is far enough for the
  // press to become a drag.
  p.move({from.x + 30, from.y + 30}, 1);
  p.up({from.x + 30, from.y + 30});
  p.settle();
  // Stops the test when there was no drag, because the lines below follow this pointer.
  ASSERT_TRUE(p.drag_view()->dragged) << "a drag of the selection";
  EXPECT_EQ(p.drag_view()->offered, 1) << "copy only: the area never edits";
  auto* text = p.drag_view()->dragged->find_item<html::clipboard::text_item>(html::clipboard::kind_text);
  ASSERT_TRUE(text);
  EXPECT_EQ(ascii(text->text.to_slice()), "beta");
  EXPECT_TRUE(p.drag_view()->dragged->find(html::clipboard::kind_html));
}

TEST(HtmlArea, ARightClickInsideKeepsTheSelection) {
  note_page p;
  p.double_click(p.char_point(u"p1", 8));
  // Button 2 is the right one. Unit 8 is inside the selected word, while unit 2, clicked next, is
  // in "Alpha" and so outside it.
  p.click_at(p.char_point(u"p1", 8), 2);
  EXPECT_EQ(p.selected(), "beta");
  p.click_at(p.char_point(u"p1", 2), 2);
  EXPECT_EQ(p.selected(), "");
  EXPECT_EQ(p.caret_at(), "p1:2") << "outside it moves the caret";
}

TEST(HtmlArea, CtrlCCopiesTextAndHtml) {
  note_page p;
  html::element* note = p.at(u"note");
  p.click_at(p.char_point(u"p1", 8));
  // Known text goes in first, so the "beta" read later must come from the copy made by the key.
  html::clipboard::write_text_formats(u"before");
  EXPECT_FALSE(p.v()->check_and_exec_command(note, note, tool::wchars(u"edit:copy"), {})) << "unavailable when collapsed";
  p.double_click(p.char_point(u"p1", 8));
  p.key('C', html::behavior::keys::ctrl);
  tool::ustring clip;
  ASSERT_TRUE(html::clipboard::get_text(clip));
  EXPECT_EQ(ascii(clip.to_slice()), "beta");
  tool::array<uint8_t> html;
  ASSERT_TRUE(html::clipboard::get_html_bytes(html));
  // The bytes are turned into a string by their length, as they need not end in a zero. The copy
  // carries more than the selected word, so the word is searched for and not compared.
  std::string cf(reinterpret_cast<const char*>(html.data()), html.length());
  EXPECT_NE(cf.find("beta"), std::string::npos) << cf;
}

// A password field's characters, written in the page or typed, never leave it, however the
// area around it is copied or dragged out.
TEST(HtmlArea, APasswordNeverReachesTheClipboardOrADrag) {
  note_page p;
  html::element* note = p.at(u"note");
  p.click_at(p.middle(u"pw"));
  p.type(u"hunter");
  // If the typing had missed the field, not finding the word in the copies later would prove
  // nothing.
  ASSERT_NE(p.value_text(u"pw").find("hunter"), std::string::npos) << "typed into the field";
  p.v()->check_and_exec_command(note, note, tool::wchars(u"edit:selectall"), {});
  // Copying is unavailable for a collapsed selection, so this also shows that selecting everything
  // took effect.
  ASSERT_TRUE(p.v()->check_and_exec_command(note, note, tool::wchars(u"edit:copy"), {}));
  tool::ustring clip;
  ASSERT_TRUE(html::clipboard::get_text(clip));
  tool::array<uint8_t> html;
  ASSERT_TRUE(html::clipboard::get_html_bytes(html));
  std::string cf(reinterpret_cast<const char*>(html.data()), html.length());

  // The whole note is selected at this point, so a press on the first paragraph lies inside the
  // selection and drags all of it.
  gool::point from = p.char_point(u"p1", 8);
  winapi_testing::advance_clock(500);
  p.down(from);
  p.move({from.x + 30, from.y + 30}, 1);
  p.up({from.x + 30, from.y + 30});
  ASSERT_TRUE(p.drag_view()->dragged);
  auto* dragged_html = p.drag_view()->dragged->find_item<html::clipboard::html_item>(html::clipboard::kind_html);
  auto* dragged_text = p.drag_view()->dragged->find_item<html::clipboard::text_item>(html::clipboard::kind_text);
  ASSERT_TRUE(dragged_html && dragged_text);
  // The four ways out: text and HTML from the clipboard, then HTML and text from the drag. Each is
  // searched for the value written in the markup and for the typed one.
  std::string outputs[] = {ascii(clip.to_slice()), cf, std::string(dragged_html->html.c_str()), ascii(dragged_text->text.to_slice())};
  for (const std::string& out : outputs) {
    EXPECT_EQ(out.find("secret"), std::string::npos) << out;
    EXPECT_EQ(out.find("hunter"), std::string::npos) << out;
    // Guards against an empty copy, which would pass the two checks above without showing
    // anything.
    EXPECT_NE(out.find("Alpha"), std::string::npos) << "the rest goes: " << out;
  }
}

TEST(HtmlArea, ContentReplacedUnderTheAreaClearsTheSelection) {
  note_page p;
  p.double_click(p.char_point(u"p1", 8));
  ASSERT_EQ(p.selected(), "beta");
  // Both ends of the selection are in this paragraph, so taking it out leaves them pointing into
  // content that has left the page.
  p.at(u"p1")->remove_from_parent(true, p.v());
  html::event_behavior changed(p.at(u"note"), html::event_behavior::type_content_change);
  // The area learns of the change from this event, which is posted and not sent, so the selection
  // is looked at only after settle() has delivered it.
  p.v()->post_event(changed, false);
  p.settle();
  EXPECT_FALSE(p.selection().caret.is_valid());
  EXPECT_FALSE(p.selection().anchor.is_valid());
}

}  // namespace

namespace {

// Its own built-in menu (a local resource, which only local documents load) acts on the area.
TEST(HtmlArea, TheContextMenuCopiesAndSelectsAll) {
  note_page p;
  // The address has to be local before the menu is asked for, since the menu's own file is loaded
  // for this document.
  p.page.doc->set_url(tool::url(tool::chars("file:///work/note.htm")));
  gool::point at = p.char_point(u"p1", 8);
  // The right click puts a caret in the text and selects nothing, so what is selected at the end
  // comes from the menu.
  p.click_at(at, 2);
  ASSERT_TRUE(p.v()->on_context_menu(at));
  p.settle();
  // An open menu takes the focus, which is how it is found here. The handle keeps hold of it while
  // its items are looked up and clicked.
  html::element_handle menu(p.v()->focus_element.ptr());
  ASSERT_TRUE(html::behavior::is_open(menu.ptr()));
  EXPECT_TRUE(html::select_first(p.v(), menu.ptr(), u"li[command='edit:copy']", false, false));
  html::element* all = html::select_first(p.v(), menu.ptr(), u"li[command='edit:selectall']", false, false);
  ASSERT_NE(all, nullptr);
  gool::rect r = all->border_box(p.v(), 4);
  // The item is clicked at its middle with real mouse events, so the path from the popup back to
  // the area is tested too.
  gool::point on_all{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  p.move(on_all);
  p.down(on_all);
  p.up(on_all);
  p.settle();
  // The selection must reach from the first paragraph to the table's last cell, and the two
  // searches cover both ends.
  EXPECT_NE(p.selected().find("Alpha beta"), std::string::npos) << p.selected();
  EXPECT_NE(p.selected().find("cell"), std::string::npos) << p.selected();
}

}  // namespace
