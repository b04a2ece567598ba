// Image layer position, size, attachment and frame rows, from declaration text into a new
// record and back through the property reader; both layers share the parsers.
#include <gtest/gtest.h>

#include <functional>

#include "html/style/declared_style.h"
#include "html/style/style.h"

namespace html {
namespace {

using testing::read_back;
using testing::styled;

length layer_px(double n) { return length::from_number(n, length::px); }
length layer_pct(double n) { return length::from_number(n, length::percent); }
length layer_kw(int32_t code) { return length::make_keyword(code); }
// Marks a side that the text leaves open. It differs from an undefined length, which is what a
// side holds before a declaration sets it or after "initial".
const length layer_auto = layer_kw(length::kw_auto);

// The position array runs left, top, right, bottom. Four bare lengths are written in another
// order, top, right, bottom, left, so "1px 2px 3px 4px" is stored as 4px, 1px, 2px, 3px.
bool layer_position_is(const image_layer& l, const length& left, const length& top, const length& right, const length& bottom) {
  return l.position[0].equals(left) && l.position[1].equals(top) && l.position[2].equals(right) &&
         l.position[3].equals(bottom);
}

TEST(ImageLayerValues, PositionForms) {
  struct row {
    const char16_t* text;
    // An offset after "right" or "bottom" is kept on that side and leaves the opposite side auto:
    // "right 10px" gives left auto and right 10px. Bare words turn into percentages of left and
    // top instead, so "bottom left" is 0% and 100%. A lone value centres the other axis, so "30%"
    // becomes 30% 50%.
    length left, top, right, bottom;
  } rows[] = {
      {u"background-position: right 10px bottom 20px", layer_auto, layer_auto, layer_px(10), layer_px(20)},
      {u"background-position: top right 10px", layer_auto, layer_pct(0), layer_px(10), layer_auto},
      {u"background-position: right 10px top", layer_auto, layer_pct(0), layer_px(10), layer_auto},
      {u"background-position: bottom left", layer_pct(0), layer_pct(100), layer_auto, layer_auto},
      {u"background-position: left bottom", layer_pct(0), layer_pct(100), layer_auto, layer_auto},
      {u"background-position: 30%", layer_pct(30), layer_pct(50), layer_auto, layer_auto},
      {u"background-position: center", layer_pct(50), layer_pct(50), layer_auto, layer_auto},
      {u"background-position: 1px 2px 3px 4px", layer_px(4), layer_px(1), layer_px(2), layer_px(3)},
      {u"background-position: left 0 top 5px", length::from_number(0, length::number), layer_px(5), layer_auto, layer_auto},
  };
  // Word order must not matter, which is why "bottom left" and "left bottom" expect the same four
  // values, as do "top right 10px" and "right 10px top".
  for (const row& r : rows) {
    auto s = styled(r.text);
    EXPECT_TRUE(layer_position_is(s->background, r.left, r.top, r.right, r.bottom)) << testing::narrow_text(r.text);
  }
}

TEST(ImageLayerValues, RefusedPositionsKeepTheLayer) {
  // The second text fails at its third value, after two good lengths. The layer must still hold
  // 5px 6px, so the 1px and 2px read before the failure may not reach it.
  for (const char16_t* text : {u"foreground-position: 5px 6px; foreground-position: nowhere",
                               u"foreground-position: 5px 6px; foreground-position: 1px 2px nowhere 4px"}) {
    auto s = styled(text);
    EXPECT_TRUE(layer_position_is(s->foreground, layer_px(5), layer_px(6), layer_auto, layer_auto)) << testing::narrow_text(text);
  }
}

// Rows that name a property are also read back as text; the others check just the stored fields.
// "background-size: 10px" sets the height to auto, while "background-width: 5px" leaves the height
// undefined. Keywords match in lower case, so FIXED is refused and the attachment stays not_set.
// The frame word "current" is stored as -2 and "first" as 1. "no-repeat keep-ratio" is stored as
// 0x8000. Restoring one side with "initial" leaves the other sides alone.
TEST(ImageLayerValues, SidesSizesAttachmentsAndFrames) {
  testing::check_property_rows({
      {"side coordinate", u"background-position-top: bottom", [](const style& s) { return s.background.position[1].equals(layer_pct(100)); },
       "background-position-top", "100%"},
      {"side length", u"foreground-position-right: 7px", [](const style& s) { return s.foreground.position[2].equals(layer_px(7)); },
       "foreground-position-right", "7px"},
      {"cover", u"background-size: cover",
       [](const style& s) { return s.background.size[0].equals(layer_kw(length::kw_cover)) && s.background.size[1].equals(layer_kw(length::kw_cover)); },
       nullptr, nullptr},
      {"contain", u"foreground-size: contain", [](const style& s) { return s.foreground.size[1].equals(layer_kw(length::kw_contain)); },
       nullptr, nullptr},
      {"width and height", u"background-size: 10px 20%",
       [](const style& s) { return s.background.size[0].equals(layer_px(10)) && s.background.size[1].equals(layer_pct(20)); }, nullptr, nullptr},
      {"width without height", u"background-size: 10px",
       [](const style& s) { return s.background.size[0].equals(layer_px(10)) && s.background.size[1].equals(layer_auto); }, nullptr, nullptr},
      {"refused size keeps both", u"background-size: 3px 4px; background-size: red",
       [](const style& s) { return s.background.size[0].equals(layer_px(3)) && s.background.size[1].equals(layer_px(4)); }, nullptr, nullptr},
      {"width alone", u"background-width: 5px",
       [](const style& s) { return s.background.size[0].equals(layer_px(5)) && s.background.size[1].is_undefined(); }, "background-width",
       "5px"},
      {"height alone", u"foreground-height: 6px",
       [](const style& s) { return s.foreground.size[1].equals(layer_px(6)) && s.foreground.size[0].is_undefined(); }, "foreground-height",
       "6px"},
      {"bare number height in dips", u"background-height: 6",
       [](const style& s) { return s.background.size[1].equals(length::from_number(6, length::dip)); }, nullptr, nullptr},
      {"attachment", u"background-attachment: fixed", [](const style& s) { return s.background.attachment == 1; },
       "background-attachment", "fixed"},
      {"attachment local", u"foreground-attachment: local", [](const style& s) { return s.foreground.attachment == 2; },
       "foreground-attachment", "local"},
      {"attachment in capitals", u"background-attachment: FIXED",
       [](const style& s) { return s.background.attachment == style_marker::not_set; }, "background-attachment", "undefined"},
      {"frame current", u"background-image-frame: current", [](const style& s) { return s.background.image_frame == -2; },
       "background-image-frame", "-2"},
      {"frame first", u"foreground-image-frame: first", [](const style& s) { return s.foreground.image_frame == 1; }, nullptr, nullptr},
      {"frame number", u"background-image-frame: 3", [](const style& s) { return s.background.image_frame == 3; },
       "background-image-frame", "3"},
      {"frame refused", u"background-image-frame: 4; background-image-frame: 2px",
       [](const style& s) { return s.background.image_frame == 4; }, nullptr, nullptr},
      {"repeat", u"background-repeat: repeat-x", [](const style& s) { return s.background.repeat == 2; }, "background-repeat",
       "repeat-x"},
      {"repeat with ratio", u"foreground-repeat: no-repeat keep-ratio",
       [](const style& s) { return s.foreground.repeat == 0x8000; }, nullptr, nullptr},
      {"initial restores the side", u"background-position: 1px 2px; background-position-left: initial",
       [](const style& s) { return s.background.position[0].is_undefined() && s.background.position[1].equals(layer_px(2)); }, nullptr,
       nullptr},
      {"initial restores the position", u"foreground-position: 1px 2px; foreground-position: initial",
       [](const style& s) { return s.foreground.position[1].is_undefined(); }, nullptr, nullptr},
  });
}

}  // namespace
}  // namespace html

namespace html {
namespace {

// Odd declaration text for every structured row: nothing crashes, and each record stays
// comparable and readable.
TEST(ImageLayerValues, OddTextOnTheStructuredRows) {
  // Every name is paired with every value, 16 by 15 or 240 records, so most pairs are text meant
  // for another property. A new structured row is covered by adding its name here.
  const char* names[] = {"background", "foreground", "background-position", "background-size", "background-gradient",
                         "transform", "cursor", "text-decoration", "font-variant", "overflow", "mapping",
                         "popup-position", "float", "list-style", "background-color", "background-image-frame"};
  // These cover empty and comma-only text, calls with no or too many arguments, and an unfinished
  // calc. They also hold numbers out of range: 1e400 does not fit a double, and 99999999999 does
  // not fit 32 bits.
  const char* values[] = {"", ",,,", "linear-gradient()", "radial-gradient(,,)", "translate()", "matrix(1e400,1,1,1,1,1)",
                          "url() 99999999999 -99999999999", "left left left left left", "image-map()", "none none none none",
                          "inherit(margin)", "rotate(1,2,3,4)", "\"url(\"", "calc(1px + )", "red red red red red red"};
  for (const char* name : names)
    for (const char* value : values) {
      std::string text = std::string(name) + ": " + value;
      // Widening char by char is correct just for ASCII, so names and values have to stay within
      // it.
      std::u16string wide(text.begin(), text.end());
      // A new record for each pair keeps one odd value from hiding or causing the failure of
      // another.
      auto s = testing::styled(wide.c_str());
      // Comparing a record with itself can fail if a parser stored a NaN, since a NaN is not equal
      // to itself.
      EXPECT_TRUE(style::equals(*s, *s)) << text;
      // The text is ignored because odd input has no agreed result; the reader just has to get
      // through whatever was stored.
      testing::read_back(*s, name);
    }
}

}  // namespace
}  // namespace html
