// Presentational attributes read as typed values, and the cascade accumulator applying blocks.
#include "html/style/presentational_attributes.h"

#include <gtest/gtest.h>

#include "html/dom/attribute_list.h"
#include "html/dom/state_flags.h"
#include "html/markup/attribute_names.h"
#include "html/style/keyword_tables.h"
#include "html/style/matched_styles.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"

namespace html {
namespace {

TEST(PresentationalAttributes, TypedReaders) {
  struct row {
    const char* name;
    // Null means that the attribute is not set at all, which must stay distinct from an attribute
    // present with empty text: the first reads as border_absent, the second as a border of 1.
    const char16_t* border;
    int32_t expected;
  } rows[] = {
      {"absent", nullptr, presentational::border_absent},
      {"present and empty", u"", 1},
      {"a number", u"3", 3},
      {"trailing text", u"3px", presentational::border_absent},
      {"no number", u"thick", 0},
  };
  // Text that fails to be a number has two outcomes: 3px, with something after the digits, counts
  // as absent, while thick, with no digits at all, reads as 0.
  for (const row& r : rows) {
    attribute_list a;
    if (r.border) a.set(presentational::id_border, tool::ustring(r.border));
    EXPECT_EQ(presentational::border_width(a), r.expected) << r.name;
  }
  // On an empty list each reader answers with the marker of its own type, so callers can tell a
  // missing attribute from a real value.
  attribute_list a;
  EXPECT_TRUE(presentational::width_length(a).is_undefined());
  EXPECT_EQ(presentational::text_align(a), style_marker::not_set);
  EXPECT_EQ(presentational::color_of(a, 30), gool::color_unset);
  a.set(presentational::id_width, tool::ustring(u"20"));
  a.set(presentational::id_align, tool::ustring(u"middle"));
  EXPECT_EQ(presentational::width_length(a).unit(), length::dip);
  EXPECT_EQ(presentational::text_align(a), style_marker::not_set) << "middle is no text-align keyword";
  // Setting the attribute again replaces the earlier middle, and the keyword is matched in any
  // case.
  a.set(presentational::id_align, tool::ustring(u"Right"));
  EXPECT_EQ(presentational::text_align(a), 3);
}

TEST(MatchedStyles, ApplyOffersBlocksInOrder) {
  tool::handle<style_prop_list> normal(new style_prop_list()), urgent(new style_prop_list());
  // Lengths are stored in thousandths, so 1px shows up below as 1000, and 2px would be 2000.
  tool::value w1 = tool::value::make_length(1, tool::value::unit_px), w2 = tool::value::make_length(2, tool::value::unit_px);
  normal->set_property(44, w1, style_prop_list::normal);
  urgent->set_property(44, w2, style_prop_list::normal);
  matched_styles m;
  // The important block is added first and marked by the second argument, although its declaration
  // was stored with normal importance.
  m.add_block(urgent.ptr(), true);
  m.add(normal.ptr(), 0);
  m.flags = style::has_after;
  tool::handle<style> s(new style());
  // The mark has to be on the style before it is added, because has_animated_style is checked
  // straight after add_style.
  s->animator_copy = 1;
  m.add_style(s.ptr());
  EXPECT_TRUE(m.has_animated_style);

  style target;
  m.apply(&target, nullptr, false);
  EXPECT_EQ(target.width.stored(), 1000) << "the important block waits for its pass";
  EXPECT_EQ(target.flags, style::has_after);
  // The 2px declaration is itself of normal importance, so this pass finds nothing to apply and
  // the width stays at 1px.
  m.apply(&target, nullptr, true);
  EXPECT_EQ(target.width.stored(), 1000) << "the important pass applies important declarations only";
}


TEST(PresentationalAttributes, MergeAndStateFlags) {
  attribute_list a, b;
  a.set(attribute::id_class, tool::ustring(u"x"));
  a.set(attribute::id_id, tool::ustring(u"one"));
  b.set(attribute::id_class, tool::ustring(u"p q"));
  b.set(attribute::id_lang, tool::ustring(u"en"));
  // On a clash the merged list wins: class becomes p q, id stays and lang is added, which makes
  // three attributes.
  a.merge(b);
  EXPECT_EQ(a.size(), 3u);
  EXPECT_EQ(a.class_names().length(), 2u) << "the merged class is read again";
  EXPECT_TRUE(a.get(attribute::id_lang) == tool::ustring(u"en"));

  uint64_t word = 0x400;
  // Setting 0x200 also drops 0x400, so some flags displace others instead of simply being added.
  set_state_flags(word, 0x200);
  EXPECT_EQ(word, 0x200u);
  // The shift is done on a 64-bit one; shifting a plain int as far as bit 40, as below, would be
  // undefined.
  set_state_flags(word, 1ull << 31);
  EXPECT_EQ(word, 0x200u | 1ull << 31);
  set_state_flags(word, 0x40);
  EXPECT_EQ(word, 0x240u) << "0x40 clears bit 31";
  set_state_flags(word, 1ull << 40);
  EXPECT_EQ(word, 0x240u) << "bits outside the mask are not set";
}

}  // namespace
}  // namespace html
