// The property dispatcher and the reader, driven by declaration text as the style-sheet parser
// reads it: each row applies its declarations to a new record and checks the fields and the
// values read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "gool/resolution_provider.h"
#include "html/markup/css_property_names.h"
#include "html/style/declared_style.h"
#include "html/style/keyword_tables.h"
#include "html/style/property_rows.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"
#include "html/style/style_property.h"
#include "tool/value/value_objects.h"
#include "winapi_testing.h"
#include "windows.h"

namespace html {
namespace {

using tool::handle;

using testing::declared;
using testing::read_back;
using testing::styled;

// The two helpers build expected lengths in different units, because a bare number in a
// declaration must come out as dips and not as pixels.
length px(double n) { return length::from_number(n, length::px); }
length dip(double n) { return length::from_number(n, length::dip); }

// Each row gives a label, the declarations, a check on the record, and optionally a property with
// the text it should read back as. Null for the last two skips the reading. Stored form and
// printed form are tested apart since they differ: a duration of 2s is kept as 2000, white-space 3
// prints as prewrap, and font-variant-caps is stored but reads back as undefined. Numbers out of
// range saturate, so an opacity of 1e300 becomes 255.
TEST(PropertyDispatch, RowsWriteTheirFieldsAndReadBack) {
  testing::check_property_rows({
      {"display", u"display: inline-block", [](const style& s) { return s.display == 2; }, "display", "inline-block"},
      {"display inherit", u"display: inherit", [](const style& s) { return s.display == style_marker::inherit; }, "display", "inherit"},
      {"visibility none", u"visibility: none", [](const style& s) { return s.visibility == 3; }, "visibility", "none"},
      {"clear", u"clear: both", [](const style& s) { return s.clear == 3; }, "clear", "both"},
      {"position", u"position: absolute", [](const style& s) { return s.position == 2; }, "position", "absolute"},
      {"white-space", u"white-space: pre-wrap", [](const style& s) { return s.white_space == 3; }, "white-space", "prewrap"},
      {"text-transform", u"text-transform: uppercase", [](const style& s) { return s.text_transform == 2; }, "text-transform", "uppercase"},
      {"width", u"width: 10px", [](const style& s) { return s.width.equals(px(10)); }, "width", "10px"},
      {"bare width in dips", u"width: 10", [](const style& s) { return s.width.equals(dip(10)); }, nullptr, nullptr},
      {"line height factor", u"line-height: 1.5", [](const style& s) { return s.line_height.unit() == length::percent; }, nullptr, nullptr},
      {"margin three", u"margin: 1px 2px 3px",
       [](const style& s) {
         // The sides are indexed left, top, right, bottom, while the shorthand lists top, right,
         // bottom, left. Three values therefore land at 1, 2 and 3, and the missing left at index
         // 0 copies the right, 2px.
         return s.margin[1].equals(px(1)) && s.margin[2].equals(px(2)) && s.margin[3].equals(px(3)) && s.margin[0].equals(px(2));
       },
       "margin-left", "2px"},
      {"margin five changes nothing", u"margin: 1px 2px 3px 4px 5px",
       [](const style& s) { return s.margin[0].is_undefined() && s.margin[1].is_undefined(); }, "margin", "undefined"},
      {"padding one", u"padding: 4px",
       [](const style& s) { return s.padding[0].equals(px(4)) && s.padding[3].equals(px(4)); }, "padding-bottom", "4px"},
      {"margin-inline ltr", u"margin-inline: 1px 2px",
       [](const style& s) { return s.margin[0].equals(px(1)) && s.margin[2].equals(px(2)); }, nullptr, nullptr},
      {"margin-inline rtl", u"direction: rtl; margin-inline: 1px 2px",
       [](const style& s) { return s.margin[0].equals(px(2)) && s.margin[2].equals(px(1)); }, nullptr, nullptr},
      {"margin-inline one", u"direction: rtl; margin-inline: 1px",
       [](const style& s) { return s.margin[0].equals(px(1)) && s.margin[2].equals(px(1)); }, nullptr, nullptr},
      {"border", u"border: 2px solid #f00",
       [](const style& s) {
         // Each side's colour is compared with that of side 0, which shows only that the four
         // agree.
         for (int i = 0; i < 4; ++i)
           if (!s.border_width[i].equals(px(2)) || s.border_style[i] != 1 || s.border_color[i] != s.border_color[0]) return false;
         // Four unset colours would agree as well, so one of them must also be shown to be set.
         return color_is_set(s.border_color[0]);
       },
       "border-top-style", "solid"},
      {"border-left inherit", u"border-left: inherit",
       [](const style& s) {
         // Inherit on the shorthand reaches all three parts of the left side, and each stores it
         // in its own form: a marker number for the style, a keyword length for the width and a
         // reserved colour.
         return s.border_style[0] == style_marker::inherit && s.border_width[0].is_keyword(length::kw_inherit) &&
                s.border_color[0] == gool::color_inherit;
       },
       nullptr, nullptr},
      {"border-left integer is a style", u"border-left: 2",
       [](const style& s) { return s.border_style[0] == 2 && s.border_width[0].is_undefined(); }, nullptr, nullptr},
      {"outline numbers stay numbers", u"outline: 1.5 2.5 red",
       [](const style& s) {
         // Numbers without a unit keep the unit number here instead of turning into dips. The
         // first is the width and the second the offset; 2.5 is stored in thousandths as 2500.
         return s.outline_width.unit() == length::number && s.outline_offset.stored() == 2500 && color_is_set(s.outline_color);
       },
       nullptr, nullptr},
      {"border-radius three", u"border-radius: 4px 8px 12px",
       [](const style& s) {
         // The eight entries are pairs of horizontal and vertical radius, for the corners
         // top-left, top-right, bottom-right and bottom-left. With three values the fourth corner
         // repeats the second, so entries 6 and 7 are both 8px.
         return s.border_radius[0].equals(px(4)) && s.border_radius[2].equals(px(8)) && s.border_radius[4].equals(px(12)) &&
                s.border_radius[6].equals(px(8)) && s.border_radius[7].equals(px(8));
       },
       "border-top-right-radius-x", "8px"},
      {"border-radius slash", u"border-radius: 10px / 5px 20px",
       [](const style& s) {
         // Values before the slash fill the even entries and those after it the odd ones. With 5px
         // 20px the vertical radii alternate, so the third corner, entry 5, is back at 5px.
         return s.border_radius[0].equals(px(10)) && s.border_radius[1].equals(px(5)) && s.border_radius[3].equals(px(20)) &&
                s.border_radius[5].equals(px(5));
       },
       nullptr, nullptr},
      {"corner with three lengths refused", u"border-top-left-radius: 1px 2px 3px",
       [](const style& s) { return s.border_radius[0].is_undefined(); }, nullptr, nullptr},
      {"transform-origin one", u"transform-origin: 10px",
       [](const style& s) { return s.transform_origin_x.equals(px(10)) && s.transform_origin_y.equals(px(10)); }, nullptr, nullptr},
      {"transform-origin three", u"transform-origin: 1px 2px 3px",
       [](const style& s) { return s.transform_origin_x.is_undefined(); }, nullptr, nullptr},
      {"colour none is transparent", u"color: none", [](const style& s) { return s.color == 0xFFFFFFFFu; }, nullptr, nullptr},
      {"colour from a length clears", u"color: 12px", [](const style& s) { return !color_is_set(s.color); }, "color", "undefined"},
      {"letter-spacing normal", u"letter-spacing: normal",
       [](const style& s) { return s.letter_spacing.unit() == length::ppx && s.letter_spacing.stored() == 0; }, nullptr, nullptr},
      {"baseline-shift", u"baseline-shift: 2px", [](const style& s) { return s.baseline_shift.equals(px(2)) && s.width.is_undefined(); },
       "baseline-shift", "2px"},
      {"opacity", u"opacity: 0.5", [](const style& s) { return s.opacity == 127; }, nullptr, nullptr},
      {"opacity inherit", u"opacity: inherit", [](const style& s) { return s.opacity == -2; }, "opacity", "inherit"},
      {"opacity huge saturates", u"opacity: 1e300", [](const style& s) { return s.opacity == 255; }, nullptr, nullptr},
      {"z-index", u"z-index: 7", [](const style& s) { return s.z_index == 7; }, "z-index", "7"},
      {"z-index huge saturates", u"z-index: 1e30", [](const style& s) { return s.z_index == INT32_MAX; }, nullptr, nullptr},
      {"zoom percentage", u"zoom: 150%", [](const style& s) { return s.zoom == 1.5f; }, nullptr, nullptr},
      {"zoom integer", u"zoom: 2", [](const style& s) { return s.zoom == 2.0f; }, nullptr, nullptr},
      {"text-decoration-line", u"text-decoration-line: underline line-through",
       [](const style& s) { return s.text_decoration_line == 5; }, nullptr, nullptr},
      {"font-variant-caps is not read back", u"font-variant-caps: small-caps",
       [](const style& s) { return s.font_variant_caps == 1; }, "font-variant-caps", "undefined"},
      {"font-family", u"font-family: Arial, sans-serif",
       [](const style& s) { return s.font_family == tool::ustring(u"Arial,sans-serif"); }, nullptr, nullptr},
      {"behavior", u"behavior: button", [](const style& s) { return s.behavior == tool::string("button"); }, "behavior", "button"},
      {"style-set", u"style-set: \"my-set\"", [](const style& s) { return s.style_set == tool::string("my-set"); }, nullptr, nullptr},
      {"animation durations", u"animation-duration: 2s; animation-delay: 250ms; animation-iteration-count: infinite",
       [](const style& s) { return s.animation_duration == 2000 && s.animation_delay == 250 && s.animation_iteration_count == -3; },
       "animation-duration", "2000"},
      {"size one", u"size: 5px", [](const style& s) { return s.width.equals(px(5)) && s.height.equals(px(5)); }, nullptr, nullptr},
      {"initial resets the row", u"width: 5px; width: initial", [](const style& s) { return s.width.is_undefined(); }, nullptr, nullptr},
      {"unset keyword", u"display: block; position: unset",
       [](const style& s) { return s.display == 3 && s.position == style_marker::not_set; }, nullptr, nullptr},
      {"aspect", u"aspect: toggle url(a.js)", [](const style& s) { return s.aspects.size() == 1; }, nullptr, nullptr},
      {"animation shorthand", u"animation: 2s 1s spin ease-in alternate",
       [](const style& s) {
         // The first time is the duration and the second the delay, both kept in milliseconds. The
         // remaining words are told apart by what they match: alternate is direction 2, ease-in
         // yields a curve, and spin is left as the name.
         return s.animation_duration == 2000 && s.animation_delay == 1000 && s.animation_name == tool::string("spin") &&
                s.animation_direction == 2 && s.animation_timing_function.curve != nullptr;
       },
       "animation-name", "spin"},
      {"transition longhand", u"transition-duration: 2s",
       [](const style& s) { return s.transition && s.transition->duration.type() == tool::value::t_duration; },
       "transition-duration", "2s"},
      {"transition longhand list", u"transition-property: width, height",
       [](const style& s) { return s.transition && s.transition->property.is_array(); }, nullptr, nullptr},
  });
}

// The return value alone does not say whether a word was understood. Some rows refuse a bad word
// and keep the field, others store not_set and still report true, so both the result and the field
// are checked.
TEST(PropertyDispatch, RefusalsAndRowsWithoutHandlers) {
  style s;
  tool::value block = tool::value::make_string(tool::wchars(u"block"));
  tool::value bogus = tool::value::make_string(tool::wchars(u"bogus"));
  // The field gets a real value first, since on a new record a kept value and a reset one could
  // not be told apart.
  s.display = style::display_inline;
  EXPECT_FALSE(set_style_property(nullptr, s, 1, tool::slice<tool::value>(&bogus, 1), nullptr));
  EXPECT_EQ(s.display, style::display_inline) << "a bool-form field keeps its value";
  // The same bogus word now goes to a row of the other kind, where the earlier 2 must be lost even
  // though the call returns true.
  s.position = 2;
  EXPECT_TRUE(set_style_property(nullptr, s, 131, tool::slice<tool::value>(&bogus, 1), nullptr));
  EXPECT_EQ(s.position, style_marker::not_set) << "a result-form field becomes not set";
  EXPECT_TRUE(set_style_property(nullptr, s, 1, tool::slice<tool::value>(), nullptr)) << "no values: nothing to do";

  // This record is not written to, and serves as the reference for showing that a refused id
  // changed no field at all.
  handle<style> fresh(new style());
  // The list ends with 9999 to cover an id far from the rest; both writing and reading must cope
  // with it.
  for (uint32_t id : {30u, 62u, 63u, 64u, 65u, 66u, 72u, 181u, 182u, 183u, 184u, 208u, 243u, 244u, 248u, 9999u}) {
    // A record for each id keeps a stray write by one of them from being blamed on the next.
    style t;
    EXPECT_FALSE(set_style_property(nullptr, t, id, tool::slice<tool::value>(&block, 1), nullptr)) << "id " << id;
    EXPECT_TRUE(style::equals(t, *fresh)) << "id " << id;
    EXPECT_TRUE(get_style_property(t, id).is_undefined()) << "id " << id;
  }
  // Reading comes first and the scan second, because the scan is what shows that the lookup by
  // name left no new entry behind.
  EXPECT_TRUE(get_style_property_by_name(*fresh, tool::chars("no-such-property-anywhere")).is_undefined());
  EXPECT_EQ(css_property_id_scan("no-such-property-anywhere"), -1) << "reading by name registers nothing";
}

TEST(PropertyDispatch, EveryOtherRowHasAWriter) {
  // These ids are expected to have no writer. Giving one of them a writer, or adding a built-in
  // property without one, means changing this list too.
  const std::set<uint32_t> without = {30, 62, 63, 64, 65, 66, 72, 181, 182, 183, 184, 208, 243, 244};
  // The loop stops at the built-in count, so names registered at run time are not looked at.
  for (uint32_t id = 0; id < uint32_t(css_property::builtin_count); ++id) {
    const property_row& row = property_row_of(id);
    // A custom row writes only if it has a set function; any other kind except none counts as
    // writing by its kind alone.
    bool writes = row.kind != row_kind::none && (row.kind != row_kind::custom || row.set);
    // The comparison works in both directions: it fails when an unlisted row lacks a writer and
    // also when a listed one has gained it.
    EXPECT_EQ(writes, !without.count(id)) << css_property_name_of(int32_t(id)).c_str();
  }
}

TEST(PropertyDispatch, ValueListsStandForTheirItems) {
  tool::value items[3] = {tool::value::make_length(1, tool::value::unit_px), tool::value::make_length(2, tool::value::unit_px),
                          tool::value::make_length(3, tool::value::unit_px)};
  // The same three lengths are wrapped into one space-separated array, which is how a list arrives
  // when a declaration is stored as a single value.
  tool::value list = tool::value::make_array_of(tool::slice<tool::value>(items, 3), tool::value::list_space_4);
  style a, b;
  // Id 94 is the margin shorthand, as the last check shows. The first call passes one value that
  // has to be opened into three, the second passes the three directly.
  set_style_property(nullptr, a, 94, tool::slice<tool::value>(&list, 1), nullptr);
  set_style_property(nullptr, b, 94, tool::slice<tool::value>(items, 3), nullptr);
  EXPECT_TRUE(style::equals(a, b));
  // Two records that were both left untouched would also be equal, so one side is checked for its
  // actual value: the third item, 3px, is the bottom.
  EXPECT_TRUE(a.margin[3].equals(px(3)));
}

// A colour function must already have become a colour when the row sees it, also when it is one
// item among several, as in a background followed by no-repeat.
TEST(PropertyDispatch, ColourFunctionsAreEvaluatedBeforeTheRows) {
  struct {
    const char16_t* text;
    const char* property;
    // Alpha is in the top byte. An alpha of 0.5 comes out as 0x7F, since 127.5 is cut to 127, and
    // with two border colours the second one goes to the left and right sides.
    gool::argb expected;
  } cases[] = {
      {u"background: rgb(255,0,0)", "background-color", 0xFFFF0000},
      {u"background: rgb(0, 0, 255) no-repeat", "background-color", 0xFF0000FF},
      {u"background-color: rgba(0,255,0,0.5)", "background-color", 0x7F00FF00},
      {u"color: hsl(0, 100%, 50%)", "color", 0xFFFF0000},
      {u"border-color: rgb(1,2,3) rgb(4,5,6)", "border-left-color", 0xFF040506},
  };
  for (const auto& c : cases) {
    // The loop has no row names, so the trace adds the declaration text to the message of a
    // failing case.
    SCOPED_TRACE(testing::narrow_text(c.text));
    handle<style> s = testing::styled(c.text);
    tool::value v = get_style_property_by_name(*s, tool::chars(c.property));
    // The type is asserted before the bits are read, because the bits of another kind of value
    // would not be a colour. A failure here ends the whole test, including the cases after it.
    ASSERT_EQ(v.type(), tool::value::t_color);
    EXPECT_EQ(gool::resolve_color(v.bits()), c.expected);
  }
}

TEST(PropertyBags, PassesDescriptionAndImportance) {
  // The list mixes a repeated property with an important one, so a single bag shows both the order
  // of declarations and the split into two passes.
  handle<style_prop_list> list = declared(u"width: 1px; width: 2px; color: red !important");
  handle<style> s(new style());
  // The result is false even though this pass writes the width, so it must not be taken to mean
  // that nothing was applied.
  EXPECT_FALSE(list->apply_to(nullptr, s.ptr(), style::merge_all, false));
  EXPECT_TRUE(s->width.equals(px(2))) << "the later declaration wins";
  EXPECT_FALSE(color_is_set(s->color)) << "important declarations wait for their pass";
  // The second pass over the same list picks up only what the first one held back, here the red
  // colour.
  EXPECT_TRUE(list->apply_to(nullptr, s.ptr(), style::merge_all, true));
  EXPECT_TRUE(color_is_set(s->color));

  // The linked record carries just the colour. The description below reports that colour as
  // important, while the width, set in the record itself but not in the linked one, appears as a
  // plain value.
  handle<style> linked(new style());
  linked->color = s->color;
  s->linked = linked;
  tool::value description;
  s->definition(description);
  tool::value entry = description.get_item(tool::value::make_symbol(tool::wchars(u"color")));
  // The entry must be a function before its name is read through the pointer on the next line.
  ASSERT_TRUE(entry.is_function());
  EXPECT_TRUE(entry.get_function()->name == tool::ustring(u"!important"));
  tool::value width = description.get_item(tool::value::make_symbol(tool::wchars(u"width")));
  // One named string supplies both iterators; calling to_string twice would mix the ends of two
  // temporaries.
  tool::ustring width_text = width.to_string();
  EXPECT_EQ(std::string(width_text.begin(), width_text.end()), "2px");
}


// The font shorthand fills in a missing family or size from the system's message font, so the test
// installs metrics of its own to make the expected values independent of the machine.
TEST(PropertyDispatch, FontTakesWhatItLacksFromTheSystemMessageFont) {
  NONCLIENTMETRICSW m = {};
  // Windows structures of this kind state their own size, which the caller has to fill in.
  m.cbSize = sizeof m;
  const char16_t face[] = u"Message Face";
  // The byte count includes the terminating zero: 13 units of two bytes, well within the 32 that
  // lfFaceName holds.
  std::memcpy(m.lfMessageFont.lfFaceName, face, sizeof face);
  // A negative height gives the character height without internal leading, here 12 pixels. At 96
  // dots per inch that is 9 points.
  m.lfMessageFont.lfHeight = -12;
  winapi_testing::set_nonclient_metrics(&m);
  // The resolution is fixed before any font is read, since turning the pixel height into dips
  // depends on it; at 96 one pixel equals one dip.
  gool::default_resolution_provider().set_resolution(96, 96);

  handle<style> sized = styled(u"font: 14px");
  EXPECT_TRUE(sized->font_family == tool::ustring(u"Message Face")) << "no family: the system's";
  EXPECT_TRUE(sized->font_size.equals(px(14)));
  // Here the family and weight are given and the size is missing, the opposite of the case above,
  // so only the size may come from the system.
  handle<style> named = styled(u"font: bold Arial");
  EXPECT_TRUE(named->font_family == tool::ustring(u"Arial"));
  EXPECT_EQ(named->font_weight, 700);
  EXPECT_TRUE(named->font_size.equals(length::from_number(12, length::dip))) << "9 points as 12 dips";
  // The replacement is taken out again so that tests running later in the same process do not see
  // it. The checks above are of the EXPECT kind, so a failed one does not skip this step.
  winapi_testing::set_nonclient_metrics(nullptr);
}

}  // namespace
}  // namespace html
