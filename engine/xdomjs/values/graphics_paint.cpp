// The Graphics2D members that set how figures are painted: fill and stroke colours or brushes, the stroke
// width, caps and joins, dashes, and the global alpha and composite operation of the drawing
// state. Keywords are compared without regard to case; unknown ones never throw.
#include <cmath>
#include <limits>

#include "gool/graphics.h"
#include "html/style/style.h"
#include "tool/text/ascii.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/values/brush_class.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/values/graphics_members.h"
#include "xdomjs/values/graphics_object.h"
#include "xdomjs/values/unit_coercions.h"
#include "xdomjs/values/value_classes.h"

namespace qjs::graphics_members {
namespace {

// Turns script values for colours, brushes, line shapes, alpha and compositing into settings on
// the surface that ensure_graphics supplies. Without a surface the setters change nothing and the
// getters answer with a fixed default. Keywords travel as indices into the word tables, with two
// negative codes beside them, so the order of a table is part of what the surface is told. Global
// alpha and the composite operation are kept in the surface's layer_count_ref record, not in the
// script object.
constexpr int32_t keyword_not_set = INT32_MIN;
// Both special codes lie at the bottom of the int32 range, where no table index can collide with
// them.
constexpr int32_t keyword_inherit = INT32_MIN + 1;

// Words by code.
constexpr const char* cap_words[] = {"butt", "square", "round"};
// A word's position is the code given to set_line_join, so reordering changes what is drawn:
// "bevel" is 1 and "round" is 2.
constexpr const char* join_words[] = {"miter", "bevel", "round"};
// "normal" has index 0, which is also the code read back without a surface. "source-over" is a
// separate entry, 18, so it reads back as it was written.
constexpr const char* composite_words[] = {
    "normal", "multiply", "screen", "overlay", "darken", "lighten", "color-dodge", "color-burn", "hard-light",
    "soft-light", "difference", "exclusion", "hue", "saturation", "color", "luminosity", "clear", "copy",
    "source-over", "destination-over", "source-in", "destination-in", "source-out", "destination-out",
    "source-atop", "destination-atop", "xor"};

// Only the text is lowered, so the table words must be in lower case. The test of word[i] stops a
// longer text at the word's end, and the last test rejects a mere beginning: "mit" matches three
// letters of "miter", but word[3] is "e" and not the terminator.
bool same_word(const tool::string& text, const char* word) {
  size_t n = text.length();
  const char* t = text.c_str();
  for (size_t i = 0; i < n; ++i)
    if (!word[i] || tool::ascii::to_lower(t[i]) != word[i]) return false;
  return word[n] == 0;
}

// Gives the index of the matching word, so "Square" among the caps is 1. "inherit" is tested ahead
// of the table and works for every property, though no table lists it.
template <size_t N>
int32_t keyword_code(JSContext* ctx, JSValueConst v, const char* const (&words)[N]) {
  tool::string text = js_to_string(ctx, v);
  if (same_word(text, "inherit")) return keyword_inherit;
  for (size_t i = 0; i < N; ++i)
    if (same_word(text, words[i])) return int32_t(i);
  return keyword_not_set;
}

// The reverse of keyword_code. The code may come from the surface, so one outside the table gives
// a marker word instead of reading past the array.
template <size_t N>
JSValue keyword_word(JSContext* ctx, int32_t code, const char* const (&words)[N]) {
  if (code == keyword_not_set) return JS_NewString(ctx, "");
  if (code == keyword_inherit) return JS_NewString(ctx, "inherit");
  if (code >= 0 && size_t(code) < N) return JS_NewString(ctx, words[code]);
  return JS_NewString(ctx, "{unknown}");
}

// The order of the tests matters: the general object test comes after those for colours and
// brushes, so it sees only what they turned down and reads it as a width with an optional color.
// Values of other kinds, such as null or a number that is no colour, set the stroke colour to 0.
JSValue do_set_stroke_style(JSContext* ctx, JSValueConst self, JSValueConst v) {
  xgraphics& xg = graphics_of(ctx, self);
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g) return JS_UNDEFINED;
  uint32_t word = 0;
  if (color_of(v, word)) {
    g->set_stroke_color(js_to_color(ctx, v));
  } else if (gool::brush* b = brush_of(v)) {
    b->apply_as_stroke(g);
  } else if (JS_IsString(v)) {
    g->set_stroke_color(js_to_color(ctx, v));
  } else if (JS_IsObject(v)) {
    hvalue width = hvalue::adopt(JS_GetPropertyStr(ctx, v, "width"));
    if (JS_IsException(width.get())) throw exec_exception();
    float w = float(js_to_number(ctx, width.get()));
    // The width goes to the text style as well, where there is one, so that the style and the
    // surface hold the same stroke.
    if (xg.text_style) xg.text_style->stroke_width = html::length::from_number(w, html::length::dip);
    g->set_stroke_width(w);
    hvalue color = hvalue::adopt(JS_GetPropertyStr(ctx, v, "color"));
    if (JS_IsException(color.get())) throw exec_exception();
    // An object without a color changes the width alone. The width is already set here, so a color
    // that fails to convert leaves the new width in force.
    if (!JS_IsUndefined(color.get())) {
      gool::argb c = js_to_color(ctx, color.get());
      // The style holds its colour packed while the surface takes argb, hence the conversion for
      // one of them only.
      if (xg.text_style) xg.text_style->stroke = gool::packed_from_argb(c);
      g->set_stroke_color(c);
    }
  } else {
    g->set_stroke_color(gool::argb(0));
  }
  return JS_UNDEFINED;
}

JSValue do_set_fill_style(JSContext* ctx, JSValueConst self, JSValueConst v) {
  xgraphics& xg = graphics_of(ctx, self);
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g) return JS_UNDEFINED;
  uint32_t word = 0;
  // color_of serves only as a test here, and word goes unused: js_to_color does the conversion for
  // colour values and strings alike.
  if (color_of(v, word) || JS_IsString(v)) g->set_fill_color(js_to_color(ctx, v));
  else if (gool::brush* b = brush_of(v)) b->apply_as_fill(g);
  else g->set_fill_color(gool::argb(0));
  return JS_UNDEFINED;
}

JSValue do_get_line_width(JSContext* ctx, JSValueConst self) {
  graphics_of(ctx, self).ensure_graphics(ctx);
  return JS_NewInt32(ctx, 0);
}

JSValue do_set_line_width(JSContext* ctx, JSValueConst self, JSValueConst v) {
  // Converted before the surface is asked for, so a value that throws leaves the surface
  // untouched.
  float w = float(js_to_number(ctx, v));
  if (gool::graphics* g = graphics_of(ctx, self).ensure_graphics(ctx)) g->set_stroke_width(w);
  return JS_UNDEFINED;
}

// Both arguments are read before the surface is fetched, so a bad list throws even without one.
// The result tells the script whether there was a surface to set: false without, true otherwise.
JSValue do_set_line_dash(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  xgraphics& xg = graphics_of(ctx, self);
  tool::array<float> dashes = argc > 0 ? js_to_float_array(ctx, argv[0]) : tool::array<float>();
  float offset = argc > 1 && JS_IsNumber(argv[1]) ? float(js_to_number(ctx, argv[1])) : 0.0f;
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g) return JS_FALSE;
  // A missing or empty list takes the dash style path, as there is no pattern to pass on. An
  // offset that is not a finite number counts as 0.
  if (dashes.is_empty()) g->set_dash_style(0);
  else g->set_dash_pattern(dashes, std::isfinite(offset) ? offset : 0.0f);
  return JS_TRUE;
}

// join picks both the surface getter and the word table, which must stay paired: code 1 is
// "square" for a cap but "bevel" for a join.
JSValue do_get_line_shape(JSContext* ctx, JSValueConst self, int join) {
  gool::graphics* g = graphics_of(ctx, self).ensure_graphics(ctx);
  int32_t code = !g ? keyword_not_set : join ? g->get_line_join() : g->get_line_cap();
  return join ? keyword_word(ctx, code, join_words) : keyword_word(ctx, code, cap_words);
}

JSValue do_set_line_shape(JSContext* ctx, JSValueConst self, JSValueConst v, int join) {
  int32_t code = join ? keyword_code(ctx, v, join_words) : keyword_code(ctx, v, cap_words);
  gool::graphics* g = graphics_of(ctx, self).ensure_graphics(ctx);
  if (!g) return JS_UNDEFINED;
  // An unknown word falls back to the first table entry, "butt" or "miter", instead of keeping the
  // shape set before. The "inherit" code is not replaced and reaches the surface as it is.
  if (code == keyword_not_set) code = 0;
  if (join) g->set_line_join(code, 4.0f);
  else g->set_line_cap(code);
  return JS_UNDEFINED;
}

JSValue do_get_global_alpha(JSContext* ctx, JSValueConst self) {
  gool::graphics* g = graphics_of(ctx, self).ensure_graphics(ctx);
  // The stored alpha is a float widened to double, so 0.3 reads back as about 0.300000012.
  return JS_NewFloat64(ctx, g ? g->layer_count_ref().global_alpha : 1.0);
}

JSValue do_set_global_alpha(JSContext* ctx, JSValueConst self, JSValueConst v) {
  double a = js_to_number(ctx, v);
  gool::graphics* g = graphics_of(ctx, self).ensure_graphics(ctx);
  // Values out of range are ignored, not clamped: 1.5 keeps the previous alpha. NaN fails both
  // comparisons and is ignored too.
  if (g && a >= 0 && a <= 1) g->layer_count_ref().global_alpha = float(a);
  return JS_UNDEFINED;
}

JSValue do_get_composite(JSContext* ctx, JSValueConst self) {
  gool::graphics* g = graphics_of(ctx, self).ensure_graphics(ctx);
  return keyword_word(ctx, g ? g->layer_count_ref().composite_operation : 0, composite_words);
}

JSValue do_set_composite(JSContext* ctx, JSValueConst self, JSValueConst v) {
  int32_t code = keyword_code(ctx, v, composite_words);
  // Unlike the line shapes, an unknown word is stored under its own code, which keyword_word later
  // turns into an empty string.
  if (gool::graphics* g = graphics_of(ctx, self).ensure_graphics(ctx)) g->layer_count_ref().composite_operation = code;
  return JS_UNDEFINED;
}

}  // namespace

// Does not look at the object it is called on, so unlike the getters below it cannot fail with
// "Graphics2D expected".
JSValue get_empty_style(JSContext* ctx, JSValueConst) { return JS_NewString(ctx, ""); }
// The functions above report errors by throwing C++ exceptions, so they are exposed only through
// the guarded templates and not handed to the engine directly.
JSValue set_stroke_style(JSContext* c, JSValueConst s, JSValueConst v) { return guarded_setter<do_set_stroke_style>(c, s, v); }
JSValue set_fill_style(JSContext* c, JSValueConst s, JSValueConst v) { return guarded_setter<do_set_fill_style>(c, s, v); }
JSValue get_line_width(JSContext* c, JSValueConst s) { return guarded_getter<do_get_line_width>(c, s); }
JSValue set_line_width(JSContext* c, JSValueConst s, JSValueConst v) { return guarded_setter<do_set_line_width>(c, s, v); }
JSValue set_line_dash(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return guarded<do_set_line_dash>(c, s, n, a); }
JSValue get_line_shape(JSContext* c, JSValueConst s, int m) { return guarded_getter_magic<do_get_line_shape>(c, s, m); }
JSValue set_line_shape(JSContext* c, JSValueConst s, JSValueConst v, int m) {
  return guarded_setter_magic<do_set_line_shape>(c, s, v, m);
}
JSValue get_global_alpha(JSContext* c, JSValueConst s) { return guarded_getter<do_get_global_alpha>(c, s); }
JSValue set_global_alpha(JSContext* c, JSValueConst s, JSValueConst v) { return guarded_setter<do_set_global_alpha>(c, s, v); }
JSValue get_composite(JSContext* c, JSValueConst s) { return guarded_getter<do_get_composite>(c, s); }
JSValue set_composite(JSContext* c, JSValueConst s, JSValueConst v) { return guarded_setter<do_set_composite>(c, s, v); }

}  // namespace qjs::graphics_members
