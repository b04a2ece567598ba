// Mouse input of the view: enter before the first move, leave/out and enter/over in tree order
// below the common ancestor, presses, releases and clicks down the tree and back up, clicks on the
// common ancestor of press and release, triple clicks on the clock, drag requests past the slop, strict capture keeping the hover, hover restyling.
#include "html/dom/element.h"
#include "html/style/style.h"
#include "html/style/style_property.h"
#include "html/markup/tags.h"
#include "input_fixture.h"

namespace {

using input_test::input_page;

// a (0..40) holds a1 (0..20) and a2 (20..40); b below it (40..80).
const char* mouse_markup =
    "<html><head><style>body { margin: 0 } div { display: block } #a1, #a2 { height: 20px } #b { height: 40px }"
    "#b:hover { background-color: red }</style></head>"
    "<body><div id=a><div id=a1></div><div id=a2></div></div><div id=b></div></body></html>";

TEST(ViewMouseInput, HoverRecordsFollowTheTreeBelowTheCommonAncestor) {
  input_page p(mouse_markup);
  p.log.groups = "m";
  p.log.codes = {0, 1, 2, 252, 253};
  struct step {
    int y;
    const char* records;
  } steps[] = {
      {5, "a:0v a1:0v a1:0^ a:0^ a:253v a1:253v a1:253^ a:253^ a1:2^ a:2^"},
      {25, "a1:1v a1:1^ a:252v a1:252v a1:252^ a:252^ a2:0v a2:0^ a:253v a2:253v a2:253^ "
           "a:253^ a2:2^ a:2^"},
      {26, "a2:2^ a:2^"},
  };
  for (const step& s : steps) {
    p.move(10, s.y);
    EXPECT_EQ(p.log.take(), s.records) << "move to y " << s.y;
  }
  EXPECT_FALSE(p.at(u"a1")->has_state(html::state::hover));
  EXPECT_TRUE(p.at(u"a2")->has_state(html::state::hover));
  EXPECT_TRUE(p.at(u"a")->has_state(html::state::hover));
  // Leaving the window takes the hover off the whole chain.
  p.v()->on_view_timer(html::view::mouse_leave_timer, 1);
  EXPECT_EQ(p.log.take(), "a:1v a2:1v a2:1^ a:1^ a:252v a2:252v a2:252^ a:252^");
  EXPECT_FALSE(p.at(u"a")->has_state(html::state::hover));
  EXPECT_EQ(p.v()->hover_element.ptr(), nullptr);
}

TEST(ViewMouseInput, HoverRestylesTheElement) {
  input_page p(mouse_markup);
  html::element* b = p.at(u"b");
  auto background = [&] {
    return html::get_style_property_by_name(*b->style_for_view(p.v()), tool::chars("background-color")).to_string();
  };
  tool::ustring before = background();
  p.move(10, 50);
  p.v()->on_idle();
  EXPECT_TRUE(b->has_state(html::state::hover));
  EXPECT_NE(background(), before);
  p.move(10, 5);
  p.v()->on_idle();
  EXPECT_EQ(background(), before);
}

TEST(ViewMouseInput, ClickGoesToTheCommonAncestorOfPressAndRelease) {
  struct row {
    const char* name;
    int down_y, up_y;
    uint32_t button;
    const char* clicks;
  } rows[] = {
      {"same element", 5, 6, 1, "a:255v a1:255v a1:255^ a:255^"},
      {"two children", 5, 25, 1, "a:255v a:255^"},
      {"secondary button", 5, 6, 2, ""},
  };
  for (const row& r : rows) {
    input_page p(mouse_markup);
    p.log.codes = {255};
    p.move(10, r.down_y);
    p.down(10, r.down_y, r.button);
    p.move(10, r.up_y, r.button);
    p.up(10, r.up_y, r.button);
    EXPECT_EQ(p.log.take(), r.clicks) << r.name;
  }
}

TEST(ViewMouseInput, APressSoonAfterADoubleClickIsATripleClick) {
  struct row {
    const char* name;
    DWORD delay;
    int dx;
    const char* presses;
  } rows[] = {
      {"within time and slop", 100, 3, "a:15v a1:15v a1:15^ a:15^ a:4v a1:4v a1:4^ a:4^"},
      {"too late", 400, 0, "a:4v a1:4v a1:4^ a:4^"},
      {"too far", 100, 4, "a:4v a1:4v a1:4^ a:4^"},
  };
  for (const row& r : rows) {
    input_page p(mouse_markup);
    p.move(10, 5);
    p.down(10, 5);
    p.up(10, 5);
    p.v()->on_mouse(5, 1, 0, {10, 5}, 4);
    p.up(10, 5);
    p.log.groups = "m";
    p.log.codes = {4, 15};
    p.log.take();
    winapi_testing::advance_clock(r.delay);
    p.down(10 + r.dx, 5);
    EXPECT_EQ(p.log.take(), r.presses) << r.name;
  }
}

TEST(ViewMouseInput, OneDragRequestPerPressPastTheSlop) {
  input_page p(mouse_markup);
  p.log.codes = {254};
  p.move(10, 5);
  p.down(10, 5);
  p.move(13, 5, 1);
  EXPECT_EQ(p.log.take(), "") << "3 pixels stay a press";
  p.move(14, 5, 1);
  p.move(20, 5, 1);
  EXPECT_EQ(p.log.take(), "a1:254^ a:254^");
  p.up(20, 5);
  p.down(20, 5);
  p.move(30, 5, 1);
  EXPECT_EQ(p.log.take(), "a1:254^ a:254^") << "a new press may drag again";
}

TEST(ViewMouseInput, StrictCaptureKeepsTheHoverUntilReleased) {
  input_page p(mouse_markup);
  p.move(10, 5);
  p.v()->set_capture_flagged(p.at(u"a1"), true);
  p.log.codes = {2};
  p.log.take();
  p.move(10, 50);
  EXPECT_EQ(p.log.take(), "a1:2^ a:2^");
  EXPECT_TRUE(p.at(u"a1")->has_state(html::state::hover));
  EXPECT_FALSE(p.at(u"b")->has_state(html::state::hover));
  // A loose capture keeps the records inside the capturing element: below it, the hit test of
  // its content answers its nearest child.
  p.v()->set_capture_flagged(p.at(u"a"), false);
  p.move(10, 60);
  EXPECT_EQ(p.log.take(), "a2:2^ a:2^");
  p.up(10, 60);
  EXPECT_EQ(p.v()->get_capture(), nullptr);
  EXPECT_TRUE(p.at(u"b")->has_state(html::state::hover)) << "releasing the capture re-checks the hover";
}

TEST(ViewMouseInput, PressesFocusAndSetActive) {
  input_page p("<html><head><style>body { margin: 0 } div { display: block; height: 20px }</style></head>"
               "<body><div id=f tabindex=0><div id=inner></div></div><div id=plain></div></body></html>");
  p.move(10, 5);
  p.down(10, 5);
  EXPECT_TRUE(p.at(u"inner")->has_state(html::state::active));
  EXPECT_EQ(p.focused(), "f") << "the focusable ancestor of the pressed element";
  p.up(10, 5);
  EXPECT_FALSE(p.at(u"inner")->has_state(html::state::active));
  p.down(10, 5, 2);
  EXPECT_FALSE(p.at(u"inner")->has_state(html::state::active)) << "the secondary button does not activate";
  p.up(10, 5, 2);
  p.move(10, 25);
  p.down(10, 25);
  EXPECT_EQ(p.v()->focus_element.ptr(), p.page.doc.ptr()) << "a press on nothing focusable focuses the document";
}

TEST(ViewMouseInput, ElementsRemovedDuringDispatchGetNothingMore) {
  input_page p(mouse_markup);
  p.move(10, 5);
  p.log.groups = "m";
  p.log.codes = {4};
  p.log.takes = {"a1:4"};
  p.log.take();
  html::element_handle a(p.at(u"a"));
  // a1's handler answers; then a, which the press passed on its way down, is taken out before
  // the bubbling reaches it.
  class remover : public html::ctl {
  public:
    explicit remover(html::element* gone) : gone(gone) { subscriptions = 0x1; }
    bool on_mouse(html::view* v, html::element*, html::event& e) override {
      if (e.get_type() == 4 && !e.is_sinking() && gone->parent()) gone->remove_from_parent(true, v);
      return false;
    }
    html::element_handle gone;
  };
  p.at(u"a1")->attach_behavior(p.v(), new remover(a.ptr()));
  p.down(10, 5);
  EXPECT_EQ(p.log.take(), "a:4v a1:4v a1:4^");
}

}  // namespace

namespace {

// Ten thousand nested blocks: hover, press, focus and Tab reach the deepest laid-out element,
// and leaving takes the hover off the whole chain, every walk a loop.
TEST(ViewMouseInputDepth, DeepDocumentsTakeHoverClicksAndFocus) {
  constexpr int depth = 10000;
  std::string markup = "<html><head><style>body { margin: 0 } div { display: block; min-height: 2px }</style></head><body>";
  for (int i = 0; i < depth; ++i) markup += i == depth - 1 ? "<div id=leaf tabindex=0>" : "<div tabindex=0>";
  for (int i = 0; i < depth; ++i) markup += "</div>";
  markup += "</body></html>";
  input_test::input_page p(markup);
  p.log.groups = "";
  p.move(1, 1);
  html::element* hovered = p.v()->hover_element.ptr();
  ASSERT_NE(hovered, nullptr);
  int levels = 0;
  for (html::element* e = hovered; e; e = e->parent()) ++levels;
  EXPECT_GT(levels, 900) << "the deepest laid-out element is hovered";
  p.down(1, 1);
  p.up(1, 1);
  EXPECT_EQ(p.v()->focus_element.ptr(), hovered);
  EXPECT_TRUE(p.v()->on_key(0, 258, 0, 9));
  EXPECT_NE(p.v()->focus_element.ptr(), hovered);
  p.v()->on_view_timer(html::view::mouse_leave_timer, 1);
  EXPECT_FALSE(p.page.doc->find_by_tag(html::tag::id_body, false, true)->has_state(html::state::hover));
}

}  // namespace
