// Window attributes of the root element: the record from attributes and variables (with the
// bounded attr()/parent-attr() indirection), the word lists, and the first window rectangle.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/document.h"
#include "html/markup/tags.h"
#include "html/markup/attribute_names.h"
#include "html/view/window_attributes.h"
#include "html/view/window_params.h"
#include "request_fixture.h"
#include "tool/value/value_objects.h"

namespace {

using html::window_attributes;
using html::window_params;

// A view as its window will answer: a work area, frame margins and a window rectangle.
class window_view : public request_test::test_view {
public:
  window_view() : test_view("file:///w.htm") {}
  gool::rect get_work_area() override { return {0, 0, 1920, 1040}; }
  // Left, top, right and bottom, so a client area at 0,0 has its outer corner at -8,-31.
  gool::rect get_frame_margins() override { return {8, 31, 8, 8}; }
  gool::rect get_window_rect() override { return rect; }
  void set_window_rect(const gool::rect& r) override { rect = r; }
  // Keeps the kind that the code under test asks for, so that a test can read it from frame
  // afterwards.
  bool enable_window_frame(int kind) override {
    frame = kind;
    return true;
  }
  gool::rect rect{};
  // No test expects -1, so a 0 found later shows that enable_window_frame was called.
  int frame = -1;
};

// An empty text still makes the attribute present, which the tables below rely on: an empty
// custom-frame gives 1, an absent one not_given.
void set_attr(html::element* e, const char* name, const char16_t* text) {
  e->attributes.set(html::attribute_id_of_cstr(name), tool::ustring(tool::wchars(text)));
}

// Builds what a variable holds for an indirection such as attr(can-resize): a function value with
// the attribute's name as its one argument.
tool::value reference(const char16_t* function, const char16_t* name) {
  auto* call = new tool::function_value;
  call->name = function;
  call->items.push_value(tool::value::make_string(tool::wchars(name)));
  return tool::value::make_function(call);
}

// Variables are keyed by the same ids as attributes, so one name can be looked up as either.
void set_var(html::element* e, const char* name, const tool::value& v) {
  e->extras().css_variables.set(html::attribute_id_of_cstr(name), v);
}

TEST(WindowAttributes, FrameAndResizableFromTheirAttributes) {
  struct frame_case {
    const char16_t* window_frame;  // null: absent
    const char16_t* custom_frame;
    int32_t frame;
  } cases[] = {
      {u"extended", nullptr, 4},   {u"solid-with-shadow", u"none", 3}, {u"Solid", nullptr, 0},
      {nullptr, u"", 1},           {nullptr, u"glassy", 2},            {nullptr, u"false", 0},
      {nullptr, nullptr, window_attributes::not_given},
  };
  // The rows show window-frame winning over custom-frame (solid-with-shadow beside none gives 3)
  // and words matched without regard to case (Solid gives 0).
  for (const frame_case& c : cases) {
    // A new view for each row keeps the attributes of one row out of the next.
    tool::handle<window_view> v(new window_view());
    if (c.window_frame) set_attr(v->doc.ptr(), "window-frame", c.window_frame);
    if (c.custom_frame) set_attr(v->doc.ptr(), "custom-frame", c.custom_frame);
    window_attributes a;
    v->read_window_attributes(a);
    EXPECT_EQ(a.frame, c.frame) << (c.window_frame ? "window-frame" : "custom-frame");
  }
  // The flag is read under two names. An empty attribute counts as true, and an unrelated name
  // ends with 255, which is neither 0 nor 1.
  struct resizable_case {
    const char* name;
    const char16_t* text;
    int32_t resizable;
  } flags[] = {{"resizeable", u"", 1}, {"resizeable", u"off", 0}, {"window-resizable", u"no", 0}, {"other", u"", 255}};
  for (const resizable_case& c : flags) {
    tool::handle<window_view> v(new window_view());
    set_attr(v->doc.ptr(), c.name, c.text);
    window_attributes a;
    v->read_window_attributes(a);
    EXPECT_EQ(a.resizable, c.resizable) << c.name;
  }
}

TEST(WindowAttributes, VariablesFollowAttrAndParentAttrAFewStepsOnly) {
  tool::handle<window_view> v(new window_view());
  html::element* root = v->doc.ptr();
  html::element_handle child(new html::element(html::tag::id_div));
  root->append_child(child, v.ptr());
  // Starts as true, so the false expected first must have been written by the call.
  bool flag = true;
  // A reference to an attribute the root lacks: found, and false (the reference itself).
  set_var(root, "window-resizable", reference(u"attr", u"can-resize"));
  EXPECT_TRUE(html::get_bool_attr_or_var(v.ptr(), root, "window-resizable", flag));
  EXPECT_FALSE(flag);
  // The variable itself is not set again: its reference is resolved at the lookup, so it now gives
  // the attribute's value.
  set_attr(root, "can-resize", u"yes");
  EXPECT_TRUE(html::get_bool_attr_or_var(v.ptr(), root, "window-resizable", flag));
  EXPECT_TRUE(flag);
  // parent-attr reads the parent's parameter.
  set_attr(root, "window-alignment", u"7");
  // The name is looked up on the root, which became the child's parent through append_child above.
  set_var(child.ptr(), "align-here", reference(u"parent-attr", u"window-alignment"));
  int32_t alignment = 0;
  EXPECT_TRUE(html::get_int_attr_or_var(v.ptr(), child.ptr(), "align-here", alignment));
  EXPECT_EQ(alignment, 7);
  // Variables that lead to each other, or one naming itself, end as not found.
  set_var(root, "ping", reference(u"attr", u"pong"));
  set_var(root, "pong", reference(u"attr", u"ping"));
  set_var(root, "self", reference(u"attr", u"self"));
  // A lookup that fails must leave the caller's text as it was.
  tool::string text("untouched");
  EXPECT_FALSE(html::get_text_attr_or_var(v.ptr(), root, "ping", text));
  EXPECT_FALSE(html::get_text_attr_or_var(v.ptr(), root, "self", text));
  EXPECT_EQ(text, tool::string("untouched"));
  // Eight steps are followed.
  const char* chain[] = {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"};
  // c0 leads to c1 and so on until c7 leads to c8, which makes eight references before the plain
  // attribute is reached.
  for (int i = 0; i < 8; ++i) {
    // The names are two characters long, so this range widens the whole name to UTF-16 without its
    // null.
    std::u16string next(chain[i + 1], chain[i + 1] + 2);
    set_var(root, chain[i], reference(u"attr", next.c_str()));
  }
  set_attr(root, "c8", u"42");
  EXPECT_TRUE(html::get_text_attr_or_var(v.ptr(), root, "c0", text));
  EXPECT_EQ(text, tool::string("42"));
}

TEST(WindowAttributes, WordLists) {
  struct word_case {
    const char16_t* text;
    int32_t blur;
  } cases[] = {
      {u"dark ultra source-desktop", 530}, {u"dark none", 0},     {u"inherit", html::keyword_marker::inherit},
      {u"LIGHT  bogus", 1},               {u"", window_attributes::not_given}, {u"bogus", window_attributes::not_given},
  };
  // A known word counts even beside an unknown one: LIGHT with bogus gives 1. The word none after
  // dark gives 0, and a text without a known word ends as not_given.
  for (const word_case& c : cases) {
    int32_t blur = window_attributes::not_given;
    html::parse_blur_behind(tool::wchars(c.text), blur);
    EXPECT_EQ(blur, c.blur);
  }
  EXPECT_EQ(html::parse_window_corners(u"round-small"), 2);
  // The word default after round gives 0, while a word outside the list gives not_given.
  EXPECT_EQ(html::parse_window_corners(u"round default"), 0);
  EXPECT_EQ(html::parse_window_corners(u"square"), window_attributes::not_given);
}

// Puts the four edges into one text, so that a failed comparison shows the whole rectangle.
std::string corners_text(const gool::rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST(WindowAttributes, InitialWindowRectangle) {
  // The expected rectangles are outer ones, with the frame margins. For 800 by 600 the client area
  // is centred, at (1920 - 800) / 2 = 560 and (1040 - 600) / 2 = 220, and the margins move the
  // corner to 552,189.
  struct rect_case {
    const char* name;
    int32_t x, y, width, height, alignment;
    const char16_t* root_width;  // null: absent
    const char16_t* root_height;
    std::string expected;
  } cases[] = {
      {"nothing given: 300 by 150 client at 0,0", window_params::not_given, window_params::not_given,
       window_params::not_given, window_params::not_given, 0, nullptr, nullptr, "-8,-31 308,158"},
      {"size without x: centred in the work area", window_params::not_given, window_params::not_given, 800, 600, 0,
       nullptr, nullptr, "552,189 1368,828"},
      {"root size in dips and percent of the work area", window_params::not_given, window_params::not_given,
       window_params::not_given, window_params::not_given, 0, u"500", u"50%", "-8,-31 508,528"},
      {"alignment 3 at the work area's corner", window_params::not_given, window_params::not_given,
       window_params::not_given, window_params::not_given, 3, u"400", u"300", "1504,701 1920,1040"},
      {"larger than the work area is cut", window_params::not_given, window_params::not_given, 5000, 5000, 0, nullptr,
       nullptr, "-8,-31 1928,1048"},
  };
  // A height of 50% is 520, and 528 with the bottom margin. For alignment 3 the outer size of 416
  // by 339 is taken back from 1920,1040, which gives 1504,701. A size of 5000 is cut to a client
  // area of 1920 by 1040 before the margins are added.
  for (const rect_case& c : cases) {
    tool::handle<window_view> v(new window_view());
    if (c.root_width) set_attr(v->doc.ptr(), "window-width", c.root_width);
    if (c.root_height) set_attr(v->doc.ptr(), "window-height", c.root_height);
    window_params p;
    p.x = c.x, p.y = c.y, p.width = c.width, p.height = c.height, p.alignment = c.alignment;
    EXPECT_EQ(corners_text(v->compute_initial_window_rect(p)), c.expected) << c.name;
    // A root without frame attributes still leads to a request, for kind 0.
    EXPECT_EQ(v->frame, 0) << c.name;
  }
  // A monitor that does not exist falls back to monitor 0.
  tool::handle<window_view> v(new window_view());
  window_params first, missing;
  first.screen = 0, missing.screen = 5;
  first.width = missing.width = first.height = missing.height = 100;
  // The sizes are equal, so the monitor number is the only difference between the two calls.
  EXPECT_EQ(corners_text(v->compute_initial_window_rect(missing)), corners_text(v->compute_initial_window_rect(first)));
  // Two rectangles computed from an empty work area would be equal as well, so the area is checked
  // too.
  EXPECT_FALSE(v->get_screen_work_area(0).is_empty());
}

TEST(WindowAttributes, NegativeAlignmentCentresOnTheParentWindow) {
  tool::handle<window_view> parent(new window_view());
  parent->rect = {1500, 100, 1900, 500};
  tool::handle<window_view> v(new window_view());
  set_attr(v->doc.ptr(), "window-frame", u"extended");
  window_params p;
  p.parent = parent.ptr();
  // The outer size is 616 by 239. Around the parent's centre 1700,300 it would reach from 1392 to
  // 2008, so it moves left by 88 to end at 1920; vertically it starts at 300 - 119 = 181 and fits.
  p.width = 600, p.height = 200, p.alignment = -5;
  // Centred on the parent (1400..2000), then kept inside the work area.
  EXPECT_EQ(corners_text(v->compute_initial_window_rect(p)), "1304,181 1920,420");
  // The kind comes from the root's window-frame attribute and is requested while the rectangle is
  // computed.
  EXPECT_EQ(v->frame, 4);
}

// A window whose show state the test sets.
class state_view : public window_view {
public:
  int get_window_state() override { return state; }
  int state = 0;
};

TEST(WindowAttributes, TheShowStateIsWrittenToTheRoot) {
  // One view goes through all the states, so each word must replace the one before. The last row
  // shows that state 9, which has no word, does not leave full-screen behind.
  tool::handle<state_view> v(new state_view());
  const std::pair<int, const char*> cases[] = {{0, "hidden"}, {1, "shown"},       {2, "minimized"}, {3, "maximized"},
                                               {4, "hidden"}, {5, "full-screen"}, {9, ""}};
  for (auto [state, text] : cases) {
    v->state = state;
    v->on_state_change();
    // The words are plain ASCII, so the UTF-16 units can be copied to char one by one.
    tool::ustring written = v->doc->attributes.get(html::attribute_id_of_cstr("window-state"));
    EXPECT_EQ(std::string(written.to_slice().start, written.to_slice().start + written.length()),
              std::string(text))
        << state;
  }
}

}  // namespace
