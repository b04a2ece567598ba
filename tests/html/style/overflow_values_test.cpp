// Overflow, float, page-break, mapping, popup-position and drag-and-drop rows from
// declaration text, with what refused values leave behind.
#include <gtest/gtest.h>

#include <functional>

#include "html/style/declared_style.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"

namespace html {
namespace {

using testing::declared;
using testing::read_back;
using testing::styled;

// Whether the row took the declaration, and the record it left.
bool overflow_accepted(const char16_t* text, style& s) {
  // The handle keeps the parsed list alive while the loop passes pointers to the values stored in
  // it.
  tool::handle<style_prop_list> list = declared(text);
  // The results are joined with &=, which does not short-circuit, so declarations after a refused
  // one are still applied. An empty list counts as accepted.
  bool all = true;
  // Each declaration goes in as a slice of one value, even when its text had several parts, so the
  // row itself has to open a list such as auto followed by scroll-manner.
  for (const id_value& d : list->properties) all &= set_style_property(nullptr, s, d.id, tool::slice<tool::value>(&d.value, 1), nullptr);
  return all;
}

// Each group owns three bits of the mapping word. Code 3 for groups 0 and 1 is 3 | 24, which is
// 27. The value expected for none, 0x12492492, is code 2 repeated in groups 0 to 9.
uint32_t mapping_field(uint32_t group, uint32_t code) { return code << (3 * group); }

// Acceptance, stored fields and text read back are checked apart because they can disagree:
// overflow-x: auto 12px is refused, yet the auto in front of the bad part stays stored as 3.
// Percentages for page breaks are clamped to 0 and 100 instead of being refused.
TEST(OverflowValues, RowsFieldsAndResults) {
  struct row {
    const char* name;
    const char16_t* text;
    // This is compared only for rows holding a single declaration; in rows with a semicolon it has
    // no effect.
    bool accepted;
    std::function<bool(const style&)> fields;
    // A null property skips the reading back. Some stored values read back as undefined even
    // though their field is set, as the mapping row shows.
    const char* property;
    const char* value;
  } rows[] = {
      {"overflow auto", u"overflow-x: auto", true, [](const style& s) { return s.overflow_x == 3 && s.scroll_manner_x.is_undefined(); },
       "overflow-x", "auto"},
      {"overflow with manner", u"overflow-x: auto scroll-manner(step: 10px)", true,
       [](const style& s) { return s.overflow_x == 3 && s.scroll_manner_x.is_function(); }, nullptr, nullptr},
      {"overflow with a bad manner", u"overflow-x: auto 12px", false, [](const style& s) { return s.overflow_x == 3; }, nullptr, nullptr},
      {"overflow none", u"overflow-y: none", true, [](const style& s) { return s.overflow_y == -1; }, nullptr, nullptr},
      {"overflow both axes", u"overflow: hidden", true,
       [](const style& s) { return s.overflow_x == s.overflow_y && s.overflow_x != style_marker::not_set; }, nullptr, nullptr},
      {"scroll manner both", u"scroll-manner: none", true,
       [](const style& s) { return !s.scroll_manner_x.is_undefined() && !s.scroll_manner_y.is_undefined(); }, nullptr, nullptr},
      {"float left", u"float: left", true, [](const style& s) { return s.float_value() == 1; }, "float", "left"},
      {"float number kept", u"float: 5", true, [](const style& s) { return s.float_.get_int() == 5; }, nullptr, nullptr},
      {"float bare name refused", u"float: right; float: middle", true, [](const style& s) { return s.float_value() == 2; }, nullptr,
       nullptr},
      {"page break clamped up", u"page-break-inside: 150%", true, [](const style& s) { return s.page_break_inside == 100; },
       "page-break-inside", "100"},
      {"page break clamped down", u"page-break-before: -20%", true, [](const style& s) { return s.page_break_before == 0; }, nullptr,
       nullptr},
      {"page break avoid", u"page-break-after: avoid", true, [](const style& s) { return s.page_break_after == 100; }, nullptr, nullptr},
      {"page break auto", u"page-break-after: auto", true, [](const style& s) { return s.page_break_after == -1; }, nullptr, nullptr},
      {"page break length refused", u"page-break-after: 10px", false,
       [](const style& s) { return s.page_break_after == style_marker::not_set; }, nullptr, nullptr},
      {"mapping groups", u"mapping: left-to-right(margin padding)", true,
       [](const style& s) { return s.mapping == (mapping_field(0, 3) | mapping_field(1, 3)); }, "mapping", "undefined"},
      {"mapping background", u"mapping: left-to-right(background)", true,
       [](const style& s) { return s.mapping == (mapping_field(3, 3) | mapping_field(4, 3)); }, nullptr, nullptr},
      {"mapping none", u"mapping: none", true, [](const style& s) { return s.mapping == 0x12492492u; }, nullptr, nullptr},
      {"mapping unknown group", u"mapping: none; mapping: inherit(margin nowhere)", false,
       [](const style& s) { return s.mapping == 0x12492492u; }, nullptr, nullptr},
      {"popup one point", u"popup-position: top-left", true,
       [](const style& s) { return s.popup_position == style_marker::not_set && s.popup_position_2 == 7; }, nullptr, nullptr},
      {"popup two points", u"popup-position: bottom-left top-left", true,
       [](const style& s) { return s.popup_position == 1 && s.popup_position_2 == 7; }, nullptr, nullptr},
      {"draggable", u"draggable: copy-move", true, [](const style& s) { return s.draggable == 3; }, nullptr, nullptr},
      {"drop", u"drop: replace", true, [](const style& s) { return s.drop == 4; }, nullptr, nullptr},
      {"drop none refused", u"drop: none", false, [](const style& s) { return s.drop == style_marker::not_set; }, "drop", "undefined"},
  };
  for (const row& r : rows) {
    // Every row gets a new record, so a field left by one row cannot satisfy the check of the
    // next.
    tool::handle<style> s(new style());
    bool accepted = overflow_accepted(r.text, *s);
    // Text with a semicolon holds several declarations whose results are folded into one, which
    // would not tell which of them was refused. Such rows are judged by their fields alone: after
    // mapping: none, a mapping naming an unknown group must leave the earlier word untouched.
    if (std::u16string(r.text).find(u';') == std::u16string::npos) {
      EXPECT_EQ(accepted, r.accepted) << r.name;
    }
    // The fields are checked for refused rows too, since what a refusal leaves behind is part of
    // the behaviour under test.
    EXPECT_TRUE(r.fields(*s)) << r.name;
    if (r.property) {
      EXPECT_EQ(read_back(*s, r.property), r.value) << r.name;
    }
  }
  // Initial undoes the earlier auto, so the property reads back just like one that was not
  // declared.
  EXPECT_EQ(read_back(*styled(u"overflow-x: auto; overflow-x: initial"), "overflow-x"), "undefined");
}

}  // namespace
}  // namespace html
