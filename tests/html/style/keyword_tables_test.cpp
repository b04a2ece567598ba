// The keyword vocabularies: words and values to numbers, numbers back to keywords, the flag
// lists, and tables shared by threads asking for them at once.
#include "html/style/keyword_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tool/value/value.h"

namespace {

using html::keyword_marker::inherit;
using html::keyword_marker::not_set;
using tool::value;

value word(const char16_t* w) { return value::make_string(tool::wchars(w)); }
// A null carries its kind in its units, so none, auto, inherit and the like can reach a parser
// without any text. The rows test this route beside the spelled word.
value null_kind(uint32_t units) { return value::make_null(units); }

std::string keyword_text(const value& v) {
  // The text is held in a named string because begin and end must come from the same object; two
  // calls to to_string would give iterators into two different temporaries.
  tool::ustring s = v.to_string();
  return std::string(s.begin(), s.end());
}

// The parsers share one signature, so a single table drives them all. A null means what the table
// at hand makes of it: none is -1 for overflow, 3 for visibility and nothing for position. An
// integer passes through without a check against the table, while an enum value counts only when
// it belongs to the parser's own table.
TEST(KeywordTables, ValueParsers) {
  using parser = int32_t (*)(const value&);
  struct row {
    const char* name;
    parser parse;
    value v;
    int32_t expected;
  } rows[] = {
      {"display block in any case", html::display_from_value, word(u"bLoCk"), 3},
      {"display inline-block", html::display_from_value, word(u"inline-block"), 2},
      {"display table-header-group", html::display_from_value, word(u"table-header-group"), 8},
      {"words are not trimmed", html::display_from_value, word(u" block"), not_set},
      {"string Inherit", html::display_from_value, word(u"Inherit"), inherit},
      {"null inherit", html::position_from_value, null_kind(value::null_inherit), inherit},
      {"null unset", html::display_from_value, null_kind(value::null_unset), not_set},
      {"null initial is not a keyword", html::display_from_value, null_kind(value::null_initial), not_set},
      {"position has no none", html::position_from_value, null_kind(value::null_none), not_set},
      {"overflow none", html::overflow_from_value, null_kind(value::null_none), -1},
      {"visibility none", html::visibility_from_value, null_kind(value::null_none), 3},
      {"image-rendering auto", html::image_rendering_mode_from_value, null_kind(value::null_auto), 2},
      {"integers unchecked", html::display_from_value, value::make_int(7), 7},
      {"floats refused", html::display_from_value, value::make_float(3.0), not_set},
      {"other table's enum refused", html::box_sizing_from_value, value::make_enum(&html::clip_box_keywords(), 1), not_set},
      {"own enum", html::box_sizing_from_value, value::make_enum(&html::box_sizing_keywords(), 2), 2},
      {"white-space pre-wrap", html::white_space_from_value, word(u"pre-wrap"), 3},
      {"popup-attachment bottom-left", html::popup_attachment_from_value, word(u"bottom-left"), 9},
      {"text-align middle is not a keyword", html::text_align_from_value, word(u"middle"), not_set},
      {"stroke-linejoin bevel", html::stroke_join_from_value, word(u"bevel"), 1},
  };
  for (const row& r : rows) EXPECT_EQ(r.parse(r.v), r.expected) << r.name;

  // 42 is a number that none of the calls below should store, so a write made by a refused parse
  // would show.
  int32_t out = 42;
  EXPECT_FALSE(html::parse_display_value(out, value()));
  EXPECT_FALSE(html::parse_display_value(out, word(u"blocky")));
  EXPECT_EQ(out, 42) << "the bool form writes only on success";
  // This overload takes bare text instead of a value. Inherit counts as success here, and its
  // marker is written to the field.
  EXPECT_TRUE(html::parse_text_align(out, tool::wchars(u"inherit")));
  EXPECT_EQ(out, inherit);
}

// Several words can share a number, so printing need not give back the word that was read:
// pre-wrap parses to 3, and 3 of white-space prints as prewrap. A number without a row prints as
// empty text.
TEST(KeywordTables, NumbersPrintAsTheirFirstKeyword) {
  struct row {
    const char* name;
    value v;
    const char* text;
  } rows[] = {
      {"display 8", html::display_to_value(8), "table-body"},
      {"clear 1", value::make_enum(&html::clear_keywords(), 1), "left"},
      {"image-rendering 2", value::make_enum(&html::image_rendering_mode_keywords(), 2), "optimize-quality"},
      {"no row", html::display_to_value(77), ""},
      {"enum_value 3 of white-space", html::enum_value(3, html::white_space_enum()), "prewrap"},
  };
  for (const row& r : rows) EXPECT_EQ(keyword_text(r.v), r.text) << r.name;
  // The two markers are not looked up as rows: not_set becomes an undefined value, and inherit
  // becomes a null of the inherit kind.
  EXPECT_TRUE(html::enum_value(not_set, html::border_style_enum()).is_undefined());
  value inherited = html::enum_value(inherit, html::border_style_enum());
  EXPECT_EQ(inherited.type(), value::t_null);
  EXPECT_EQ(inherited.units(), value::null_inherit);
  EXPECT_EQ(std::u16string(html::text_transform_keywords().name), u"text-tranform");
  EXPECT_EQ(std::u16string(html::stroke_join_keywords().name), u"stroke-join");
  EXPECT_EQ(html::popup_attachment_table().count, 12u);
}

// Items are folded from left to right into one set of bits. Underline is 1 and line-through 4, so
// together they give 5; a later none wipes what came before, while a none in front is overridden
// by the flags after it.
TEST(KeywordTables, FlagLists) {
  struct row {
    const char* name;
    bool ligatures;
    std::vector<value> items;
    // The starting value matters: 1 is kept and joined by overline's 2 to make 3, but not_set
    // counts as an empty set and lends no bits of its own.
    int32_t before;
    bool ok;
    // When no item is recognised the parser returns false and the field must still hold its
    // starting value, 6 in those rows.
    int32_t after;
  } rows[] = {
      {"underline and line-through", false, {word(u"underline"), word(u"line-through")}, not_set, true, 5},
      {"underline then none", false, {word(u"underline"), null_kind(value::null_none)}, not_set, true, 0},
      {"none then underline", false, {word(u"none"), word(u"underline")}, not_set, true, 1},
      {"merges into the field", false, {word(u"overline")}, 1, true, 3},
      {"no- flags", true, {word(u"no-common-ligatures"), word(u"no-contextual")}, not_set, true, 9},
      {"a zero keyword clears", true,
       {word(u"no-common-ligatures"), word(u"no-contextual"), word(u"common-ligatures")}, not_set, true, 0},
      {"ligatures none", true, {null_kind(value::null_none)}, not_set, true, 255},
      {"unknown words only", false, {word(u"blink"), value::make_float(1)}, 6, false, 6},
      {"undefined items skipped", false, {value()}, 6, false, 6},
      {"inherit alone", false, {null_kind(value::null_inherit)}, not_set, true, inherit},
  };
  for (const row& r : rows) {
    int32_t field = r.before;
    tool::slice<value> items(r.items.data(), r.items.size());
    bool ok = r.ligatures ? html::parse_font_variant_ligatures_value(field, items)
                          : html::parse_text_decoration_line_value(field, items);
    EXPECT_EQ(ok, r.ok) << r.name;
    EXPECT_EQ(field, r.after) << r.name;
  }
}

TEST(KeywordTables, SharedByThreadsFromFirstUse) {
  std::vector<std::thread> threads;
  // All eight slots exist before the first thread starts, so the vector never reallocates under a
  // running thread, and each thread writes only its own slot without a lock.
  std::vector<int32_t> results(8, 0);
  // The index is captured by value because the loop goes on changing it while the threads run.
  for (size_t t = 0; t < results.size(); ++t)
    threads.emplace_back([&results, t] {
      int32_t sum = 0;
      for (int i = 0; i < 200; ++i)
        sum += html::layer_from_value(value::make_string(tool::wchars(u"disable"))) +
               html::animation_direction_from_value(value::make_string(tool::wchars(u"alternate-reverse")));
      results[t] = sum;
    });
  // Joining comes before the results are read, and a thread that is still joinable when destroyed
  // would end the program.
  for (std::thread& th : threads) th.join();
  // The two keyword numbers add up to 5 in each round, so 200 rounds give 1000 in every slot.
  for (int32_t r : results) EXPECT_EQ(r, 200 * 5);
}

}  // namespace
