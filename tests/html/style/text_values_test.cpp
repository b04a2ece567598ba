// Cursor, font-variant, font-weight and text-decoration rows from declaration text.
#include <gtest/gtest.h>

#include <functional>

#include "html/style/declared_style.h"
#include "html/style/style.h"

namespace html {
namespace {

using testing::read_back;
using testing::styled;

// Runs a table of short declaration texts into styles and checks the fields they leave behind. A
// row holds a label, the text, a predicate over the resulting style, and a property name with the
// text expected when it is read back; the last two are null where the predicate alone decides.
// Rows that declare one property twice show what the second value does to the first: a refused
// value leaves the earlier one standing, while an accepted one replaces it.
TEST(TextValues, CursorsVariantsWeightsAndDecorations) {
  // A url() cursor without a document leaves help's stock(12), and the quoted "500px" leaves the
  // weight at 300. The twenty-digit weight is clamped to INT32_MAX instead of wrapping. For
  // ligatures, 0 and not_set are different states: common-ligatures stores 0, while small-caps
  // alone leaves not_set.
  testing::check_property_rows({
      {"stock cursor", u"cursor: pointer", [](const style& s) { return s.cursor == gool::cursor::stock(13); }, "cursor", "pointer"},
      {"cursor names compare exactly", u"cursor: Pointer", [](const style& s) { return !s.cursor; }, "cursor", "undefined"},
      {"cursor no", u"cursor: no", [](const style& s) { return s.cursor == gool::cursor::stock(10); }, nullptr, nullptr},
      {"cursor none", u"foreground-image-cursor: none",
       [](const style& s) { return s.foreground_image_cursor == gool::cursor::stock(16); }, nullptr, nullptr},
      {"cursor inherit", u"cursor: inherit", [](const style& s) { return s.cursor == gool::cursor::inherit_marker(); }, nullptr,
       nullptr},
      {"url without a document", u"cursor: help; cursor: url(hand.cur) 4 6",
       [](const style& s) { return s.cursor == gool::cursor::stock(12); }, nullptr, nullptr},
      {"small caps only", u"font-variant: small-caps",
       [](const style& s) { return s.font_variant_caps == 1 && s.font_variant_ligatures == style_marker::not_set; }, nullptr, nullptr},
      {"ligatures and caps", u"font-variant: no-common-ligatures small-caps",
       [](const style& s) { return s.font_variant_caps == 1 && s.font_variant_ligatures > 0; }, nullptr, nullptr},
      {"ligatures none", u"font-variant: none", [](const style& s) { return s.font_variant_ligatures == 255; }, nullptr, nullptr},
      {"common ligatures clear", u"font-variant: no-common-ligatures; font-variant: common-ligatures",
       [](const style& s) { return s.font_variant_ligatures == 0; }, nullptr, nullptr},
      {"bolder", u"font-weight: bolder", [](const style& s) { return s.font_weight == 900; }, "font-weight", "900"},
      {"weight number", u"font-weight: 550", [](const style& s) { return s.font_weight == 550; }, nullptr, nullptr},
      {"weight text with unit", u"font-weight: 300; font-weight: \"500px\"", [](const style& s) { return s.font_weight == 300; },
       nullptr, nullptr},
      {"weight past 32 bits", u"font-weight: \"99999999999999999999\"",
       [](const style& s) { return s.font_weight == INT32_MAX; }, nullptr, nullptr},
      {"wavy", u"text-decoration: wavy",
       [](const style& s) { return s.text_decoration_style == 4 && s.text_decoration_line == 1; }, nullptr, nullptr},
      {"two lines", u"text-decoration: underline overline", [](const style& s) { return s.text_decoration_line == 3; }, nullptr,
       nullptr},
      {"line colour thickness", u"text-decoration: underline red 2px",
       [](const style& s) {
         // Lines combine as bits: underline is 1, and underline with overline gives 3. One
         // declaration also carries colour and thickness, in separate fields. currentcolor is
         // stored as color_unset + 3, a marker distinct from both no colour and a plain colour.
         return s.text_decoration_line == 1 && s.text_decoration_color != gool::color_unset &&
                s.text_decoration_thickness.equals(length::from_number(2, length::px));
       },
       nullptr, nullptr},
      {"current colour", u"text-decoration: underline currentcolor",
       [](const style& s) { return s.text_decoration_color == gool::color_unset + 3; }, nullptr, nullptr},
      {"stops at an unknown word", u"text-decoration: underline blurb", [](const style& s) { return s.text_decoration_line == 1; },
       nullptr, nullptr},
      {"initial", u"text-decoration: underline red; text-decoration: initial",
       [](const style& s) { return s.text_decoration_line == style_marker::not_set && s.text_decoration_color == gool::color_unset; },
       nullptr, nullptr},
  });
}

}  // namespace
}  // namespace html
