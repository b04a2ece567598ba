// The computed style record: its markers, copies and assignment, merging of defined fields and
// inheritance from the parent's record.
#include <gtest/gtest.h>

#include <cmath>

#include "gool/resolution_provider.h"
#include "html/dom/document.h"
#include "html/markup/tags.h"
#include "html/style/style.h"

namespace html {
namespace {

using tool::handle;

handle<style> fresh() { return handle<style>(new style()); }

TEST(StyleRecord, NewRecordHoldsItsMarkers) {
  style s;
  EXPECT_EQ(s.display, INT32_MIN);
  EXPECT_EQ(s.font_style, INT32_MIN);
  EXPECT_EQ(s.border_style[3], INT32_MIN);
  EXPECT_EQ(s.color, 0x8000000000000000ull);
  EXPECT_EQ(s.border_color[0], 0x8000000000000000ull);
  EXPECT_TRUE(s.width.is_undefined());
  EXPECT_TRUE(s.border_radius[7].is_undefined());
  EXPECT_EQ(s.opacity, -1);
  EXPECT_EQ(s.fill_opacity, -1);
  EXPECT_TRUE(std::isinf(s.zoom));
  EXPECT_EQ(s.mapping, 0u);
  EXPECT_EQ(s.animation_duration, -1);
  EXPECT_EQ(s.animation_iteration_count, 0);
  EXPECT_TRUE(s.float_.is_undefined());
  EXPECT_EQ(s.flags, 0u);
}

TEST(StyleRecord, CopyAndAssign) {
  handle<style> a = fresh();
  a->display = style::display_block;
  a->color = 0x00112233;
  a->name = tool::string("named");
  a->flags = style::has_before;
  a->aspects.add_handler(tool::string("h"), tool::string(), {});
  a->aspects.owned = 1;
  a->unshareable = 1;
  uint32_t h = a->hash();
  ASSERT_NE(h, 0u);

  handle<style> b(new style(*a));
  EXPECT_EQ(b->hash_, 0u) << "the copy computes its own hash";
  EXPECT_EQ(b->hash(), h);
  EXPECT_EQ(b->aspects.shared, a->aspects.shared) << "aspects are shared";
  EXPECT_EQ(b->aspects.owned, 0u);
  EXPECT_EQ(b->unshareable, 0);
  EXPECT_TRUE(style::equals(*a, *b));

  handle<style> t = fresh();
  t->animator_copy = 1;
  t->unshareable = 1;
  style::assign(*t, *a);
  EXPECT_EQ(t->display, style::display_block);
  EXPECT_EQ(t->hash_, h) << "assignment carries the cached hash";
  EXPECT_EQ(t->animator_copy, 1) << "the working flags stay the target's";
  EXPECT_EQ(t->unshareable, 1);
  style::assign(*a, *a);
  EXPECT_EQ(a->name, tool::string("named"));
  EXPECT_EQ(a->aspects.owned, 1u);
}

TEST(StyleRecord, AspectsCopyOnWrite) {
  handle<style> a = fresh();
  a->aspects.add_handler(tool::string("first"), tool::string("a.js"), {});
  handle<style> b(new style(*a));
  b->aspects.owned = 1;  // a flag alone must not let it write into shared items
  b->aspects.add_handler(tool::string("second"), tool::string(), {});
  EXPECT_EQ(a->aspects.size(), 1u);
  EXPECT_EQ(b->aspects.size(), 2u);

  handler_list_v::params_t params;
  params.set(tool::value::make_int(1), tool::value::make_int(2));
  a->aspects.add_handler(tool::string("first"), tool::string("b.js"), {});
  EXPECT_EQ(a->aspects.shared->list[0]->url, tool::string("a.js")) << "same name and parameters: kept";
  a->aspects.add_handler(tool::string("first"), tool::string("c.js"), params);
  EXPECT_EQ(a->aspects.size(), 1u);
  EXPECT_EQ(a->aspects.shared->list[0]->url, tool::string("c.js")) << "other parameters: replaced in place";
  tool::value v = a->aspects.to_value();
  EXPECT_EQ(v.array_items().length, 1u);
  EXPECT_TRUE(fresh()->aspects.to_value().is_undefined());
}

TEST(StyleRecord, BagInterface) {
  style s;
  uint32_t out = 77;
  EXPECT_EQ(s.get_content_isolate(out), style_prop_bag::isolate_not_set);
  EXPECT_EQ(out, 77u);
  s.content_isolate = 2;
  s.get_content_isolate(out);
  EXPECT_EQ(out, 0u);
  s.style_set = tool::string("std-v-scrollbar");
  tool::string set;
  EXPECT_TRUE(s.get_style_set(set));
  EXPECT_EQ(set, s.style_set);
  EXPECT_FALSE(s.get_style_set_base(set));
}

TEST(StyleMerge, GroupsAndDefinedFields) {
  handle<style> source = fresh();
  source->background_color = 0x00FF0000;
  source->opacity = 128;
  source->width = length(5000, length::px);
  source->display = style_marker::inherit;
  source->text_decoration_line = 2;
  source->color = 0x000000FF;

  struct row {
    const char* name;
    int flags;
    bool background, box, text;
  } rows[] = {
      {"box without background", style::merge_box, false, true, false},
      {"box with background", style::merge_box_with_background, true, true, false},
      {"characters only", style::merge_char, false, false, true},
      {"everything", style::merge_all, true, true, true},
  };
  for (const row& r : rows) {
    handle<style> t = fresh();
    t->display = style::display_block;
    t->text_decoration_line = 1;
    style::merge_defined(t.ptr(), source.ptr(), r.flags);
    EXPECT_EQ(t->merged, 1) << r.name;
    EXPECT_EQ(t->background_color == source->background_color, r.background) << r.name;
    EXPECT_EQ(t->opacity == 128, r.background) << r.name;
    EXPECT_EQ(t->width.equals(source->width), r.box) << r.name;
    EXPECT_EQ(t->display, r.box ? style_marker::inherit : style::display_block) << r.name << ": inherit is carried";
    EXPECT_EQ(t->text_decoration_line, r.text ? 3 : 1) << r.name << ": flag sets OR";
  }

  handle<style> t = fresh();
  t->text_decoration_line = 5;
  handle<style> zero = fresh();
  zero->text_decoration_line = 0;
  style::merge_defined(t.ptr(), zero.ptr(), style::merge_char);
  EXPECT_EQ(t->text_decoration_line, 0) << "a source 0 clears the flags";
  style::merge_defined(t.ptr(), nullptr, style::merge_all);

  handle<style> self = fresh();
  self->color = 0x00ABCDEF;
  self->font_family = tool::ustring(u"Serif");
  self->role = tool::ustring(u"button");
  style::merge_defined(self.ptr(), self.ptr(), style::merge_all);
  EXPECT_EQ(self->color, 0x00ABCDEFu);
  EXPECT_EQ(self->font_family, tool::ustring(u"Serif"));
  EXPECT_EQ(self->role, tool::ustring(u"button"));

  handle<style> linked_owner = fresh();
  linked_owner->linked = source;
  handle<style> target = fresh();
  EXPECT_TRUE(linked_owner->apply_to(nullptr, target.ptr(), style::merge_all, true));
  EXPECT_EQ(target->background_color, source->background_color);
}

TEST(StyleInherit, FontRelativeLengthsAndMarkers) {
  handle<style> parent = fresh();
  parent->font_size = length(10000, length::pt);
  parent->line_height = length(21000, length::px);
  parent->width = length(300000, length::px);
  parent->color = 0x00123456;
  parent->mapping = 3u << 27 | 2u;
  parent->display = style::display_inline;
  parent->vertical_align = 1;

  handle<style> child = fresh();
  child->font_size = length(2000, length::em);
  child->line_height = length::make_keyword(length::kw_inherit);
  child->width = length::make_keyword(length::kw_inherit);
  child->mapping = 1u << 27 | 4u;
  child->display = style::display_inline;
  child->inherit(nullptr, nullptr, *parent);
  EXPECT_EQ(child->font_size.unit(), length::pt);
  EXPECT_EQ(child->font_size.stored(), 20000) << "2em under 10pt";
  EXPECT_TRUE(child->line_height.equals(parent->line_height)) << "line-height: inherit";
  EXPECT_TRUE(child->width.equals(parent->width)) << "width: inherit";
  EXPECT_EQ(child->color, parent->color);
  EXPECT_EQ(child->mapping, 3u << 27 | 4u) << "an inherit group takes the parent's";
  EXPECT_EQ(child->vertical_align, 1) << "inline in inline: the parent's alignment";

  handle<style> other = fresh();
  other->font_size = length(12000, length::px);
  other->line_height = length(1500, length::number);
  other->display = style::display_inline;
  handle<style> plain = fresh();
  plain->display = style::display_inline;
  other->inherit(nullptr, nullptr, *plain);
  EXPECT_EQ(other->line_height.unit(), length::px);
  EXPECT_EQ(other->line_height.stored(), 18000) << "1.5 times 12px";
  EXPECT_TRUE(other->width.is_undefined()) << "not set stays not set";
  EXPECT_EQ(other->vertical_align, 6) << "baseline under a parent without alignment";
}

TEST(StyleInherit, RemFollowsTheDocumentElement) {
  tool::handle<document> d(new document(tool::wchars(u"file:///a.htm"), tag::id_html));
  handle<style> root = fresh();
  root->font_size = length(20000, length::pt);
  d->used_style = root;
  tool::handle<element> body(new element(tag::id_body));
  d->append_child(node_handle(body.ptr()), nullptr);

  handle<style> parent = fresh();
  parent->font_size = length(10000, length::pt);
  handle<style> child = fresh();
  child->font_size = length(2000, length::rem);
  child->inherit(nullptr, body.ptr(), *parent);
  EXPECT_EQ(child->font_size.stored(), 40000);
}


TEST(StyleQueries, HorizontalAndVerticalAlignment) {
  struct row {
    const char* name;
    int32_t align, direction;
    uint32_t mapping;
    int expected;
  } rows[] = {
      {"start in rtl", 5, 1, 0, 3},
      {"end in ltr", 6, 0, 0, 3},
      {"unset in rtl", style_marker::not_set, 1, 0, 3},
      {"unset", style_marker::not_set, style_marker::not_set, 0, 1},
      {"left mirrored", 1, 0, 3u << 27, 3},
      {"center", 2, 1, 3u << 27, 2},
  };
  for (const row& r : rows) {
    style s;
    s.horizontal_align = r.align, s.direction = r.direction, s.mapping = r.mapping;
    EXPECT_EQ(s.get_horizontal_align(), r.expected) << r.name;
  }
  style inline_box;
  inline_box.display = style::display_inline;
  inline_box.vertical_align = 1;
  EXPECT_EQ(inline_box.get_vertical_align(7), 7);
  style block;
  block.display = style::display_block;
  block.vertical_align = 3;
  EXPECT_EQ(block.get_vertical_align(7), 3);
  block.content_vertical_align = 2;
  EXPECT_EQ(block.get_vertical_align(7), 2);
}


TEST(StyleQueries, CornerRadiiInPixels) {
  gool::default_resolution_provider().set_resolution(96, 96);
  style s;
  corner_radius tl{7, 7}, tr{7, 7}, br{7, 7}, bl{7, 7};
  s.border_radius[0] = length(10000, length::px);
  s.border_radius[1] = length(0, length::px);
  EXPECT_FALSE(s.resolve_corner_radii(nullptr, nullptr, tl, tr, br, bl, gool::size{100, 100})) << "y of 0: not rounded";
  EXPECT_EQ(tl.x, 10);
  EXPECT_EQ(tr.x, 7) << "radii not declared keep the caller's";
  s.border_radius[1] = length(50000, length::percent);
  EXPECT_TRUE(s.resolve_corner_radii(nullptr, nullptr, tl, tr, br, bl, gool::size{100, 40}));
  EXPECT_EQ(tl.y, 20) << "a percentage of the box height";
}

}  // namespace
}  // namespace html
