// Shadow lists copied and blended node by node: copies are deep, a shadow fades in from a
// transparent copy of itself, inset never blends with outset, and mixed units meet in pixels.
#include <gtest/gtest.h>

#include <string>

#include "html/css/shadow_def.h"
#include "html/css/value_fixture.h"

namespace {

using html::length;
using html::shadow_def;
using tool::handle;
using value_fixture::css_length;

// One shadow of "x y blur spread" lengths and a colour.
handle<shadow_def> shadow_of(const char16_t* x, const char16_t* y, const char16_t* blur, const char16_t* spread,
                             gool::color_ref color, int32_t kind = shadow_def::outset) {
  handle<shadow_def> s(new shadow_def());
  s->offset_x = css_length(x);
  s->offset_y = css_length(y);
  s->blur = css_length(blur);
  s->spread = css_length(spread);
  s->color = color;
  s->kind = kind;
  return s;
}

std::string shadow_text(const shadow_def* s) {
  std::string out;
  for (; s; s = s->next.ptr()) {
    for (const length* l : {&s->offset_x, &s->offset_y, &s->blur, &s->spread})
      out += tool::string::construct_from_wide(l->to_string().to_slice()).c_str() + std::string(" ");
    char colour[24];
    snprintf(colour, sizeof colour, "%08llX", (unsigned long long)s->color);
    out += colour + std::string(s->next ? "; " : "");
  }
  return out;
}

TEST(ShadowInterpolation, CopiesAreDeepAndTransparentCopiesKeepGeometry) {
  handle<shadow_def> list = shadow_of(u"1px", u"2px", u"3px", u"4px", 0x00000000);
  list->next = shadow_of(u"5px", u"6px", u"7px", u"8px", 0x000000FF, shadow_def::inset);
  handle<shadow_def> copy = shadow_def::clone_list(list.ptr());
  ASSERT_TRUE(copy && copy->next);
  EXPECT_NE(copy->next.ptr(), list->next.ptr());
  EXPECT_EQ(shadow_text(copy.ptr()), shadow_text(list.ptr()));
  EXPECT_EQ(copy->next->kind, shadow_def::inset);
  handle<shadow_def> faded = shadow_def::clone_transparent(list.ptr());
  EXPECT_EQ(shadow_text(faded.ptr()), "1px 2px 3px 4px FFFFFFFF; 5px 6px 7px 8px FFFFFFFF");
  // The one-node copy shares the rest of the list.
  handle<shadow_def> head(new shadow_def(*list));
  EXPECT_EQ(head->next.ptr(), list->next.ptr());
  EXPECT_EQ(shadow_def::clone_list(nullptr).ptr(), nullptr);
  // Inside values.
  tool::value v = shadow_def::to_value(list);
  EXPECT_EQ(shadow_def::from_value(v), list.ptr());
  EXPECT_EQ(shadow_def::from_value(tool::value::make_int(3)), nullptr);
}

TEST(ShadowInterpolation, BlendsNodeByNode) {
  value_fixture::value_view view;
  tool::handle<value_fixture::sized_element> e(new value_fixture::sized_element);
  e->used_style = value_fixture::style_with(12);  // 1em = 16 device pixels at 96 DPI
  struct {
    const char* name;
    handle<shadow_def> from, to;
    double t;
    const char* expected;
  } cases[] = {
      {"pixels halfway", shadow_of(u"0px", u"10px", u"4px", u"0px", 0x000000FF),
       shadow_of(u"10px", u"20px", u"8px", u"2px", 0x00FF0000), 0.5, "5px 15px 6px 1px 007F007F"},
      {"fading in keeps the hue", shadow_def::clone_transparent(shadow_of(u"2px", u"2px", u"4px", u"0px", 0x000000FF).ptr()),
       shadow_of(u"2px", u"2px", u"4px", u"0px", 0x000000FF), 0.5, "2px 2px 4px 0px 800000FF"},
      {"a blur in pixels to one in em meets in device pixels", shadow_of(u"0px", u"0px", u"4px", u"0px", 0),
       shadow_of(u"0px", u"0px", u"1em", u"0px", 0), 0.5, "0px 0px 10ppx 0px 00000000"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.from->is_compatible(*c.to));
    handle<shadow_def> current = shadow_def::clone_list(c.from.ptr());
    shadow_def::interpolate(current.ptr(), &view, e.ptr(), c.from.ptr(), c.to.ptr(), c.t);
    EXPECT_EQ(shadow_text(current.ptr()), c.expected);
  }
  // An inset shadow never blends with an ordinary one; lists of other lengths neither.
  handle<shadow_def> outset = shadow_of(u"1px", u"1px", u"1px", u"1px", 0);
  handle<shadow_def> inset = shadow_of(u"1px", u"1px", u"1px", u"1px", 0, shadow_def::inset);
  EXPECT_FALSE(outset->is_compatible(*inset));
  handle<shadow_def> two = shadow_def::clone_list(outset.ptr());
  two->next = shadow_def::clone_list(outset.ptr());
  EXPECT_FALSE(outset->is_compatible(*two));
}

}  // namespace
