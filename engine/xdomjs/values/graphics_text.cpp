// The Graphics2D text members: "font" (a CSS font shorthand applied over the surface's text
// style), "textAlign" and "textBaseline" (codes of the CSS keyword tables), "fillText" and
// "strokeText" (one function: text is always drawn filled, in the fill colour) and
// "measureText". Layouts come from the graphics object's cache, so drawing one text again in
// the same style lays nothing out anew.
#include "xdomjs/values/graphics_text.h"

#include <cmath>

#include "html/css/element_context.h"
#include "html/dom/document.h"
#include "html/style/keyword_tables.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/graphics_members.h"
#include "xdomjs/values/graphics_object.h"
#include "xdomjs/values/text_metrics_class.h"

namespace qjs {
namespace {

// The object's own view wins over the context's. The result can still be null, which
// graphics_text_layout checks before using it.
html::view* text_view(JSContext* ctx, const xgraphics& xg) {
  html::view* v = xg.view.ptr();
  return v ? v : xcontext(ctx).get_view();
}

// Texts are styled as children of the object's element, or of the document without one.
html::element* text_host(JSContext* ctx, const xgraphics& xg) {
  html::element* e = xg.element.ptr();
  return e ? e : xcontext(ctx).get_document();
}

// The horizontal anchor by alignment code: 0 the left edge, 1 the centre, 2 the right edge;
// -1 for a code of no place.
int horizontal_anchor(int32_t alignment) {
  // The results count half widths: graphics_text_box multiplies the width by the anchor and halves
  // it, so 0, 1 and 2 shift the box by none, half or all of its width.
  switch (alignment) {
    case 0: case 1: case 4: case 5: return 0;
    case 2: return 1;
    case 3: case 6: return 2;
    default: return -1;
  }
}

}  // namespace

gool::rectf graphics_text_box(const xgraphics& xg, gool::text_layout& t, float x, float y) {
  gool::sizef s = t.box_size();
  int anchor = horizontal_anchor(xg.text_alignment);
  // A code of no place ignores both the point and the baseline: the box stays at the origin with
  // the layout's size.
  if (anchor < 0) return {0, 0, s.width, s.height};
  // For a text 80 wide at x = 100, the left edge falls at 100 when anchored left, 60 when centred
  // and 20 when anchored right.
  float left = x - std::fabs(s.width) * float(anchor) / 2, top = y;
  switch (xg.text_baseline) {
    case 2: case 9: top -= std::fabs(s.height) / 2; break;
    case 3: case 8: top -= std::fabs(s.height); break;
    // Raising the top by the first line's baseline puts that baseline on y: with a baseline of 16
    // and y = 50 the top is 34. Later lines of the text do not count.
    case 6: top -= t.line_metrics(0).baseline; break;
    default: break;
  }
  return {left, top, left + s.width, top + s.height};
}

// The caller borrows the result and must not release it. Text, host and style together form the
// cache key, so a change in one of them asks for another layout.
gool::text_layout* graphics_text_layout(JSContext* ctx, xgraphics& xg, gool::graphics& g, tool::wchars text) {
  html::element* host = text_host(ctx, xg);
  html::style* style = g.get_text_style();
  if (gool::text_layout* kept = xg.text_layouts.find(text, host, style)) {
    // A kept layout gets its width set again, as a new one does below, so it comes back unwrapped
    // whatever width it was given in between.
    kept->set_width(kept->max_content_width());
    return kept;
  }
  html::view* v = text_view(ctx, xg);
  tool::handle<gool::text_layout> made = v ? v->create_text_layout(text) : nullptr;
  if (!made) return nullptr;
  // Style and host go in before the width, because the widest content can only be measured once
  // the font is known.
  made->set_style(style);
  made->set_class_and_host(host, {});
  made->set_width(made->max_content_width());
  // The local handle lets go on return, so the cache entry is what keeps the returned pointer
  // valid.
  xg.text_layouts.add(text, host, style, made.ptr());
  return made.ptr();
}

namespace graphics_members {
namespace {

// The number bound to the property selects the setting: zero is the alignment, anything else the
// baseline. Getter and setter must both go through this table so that a name read back parses to
// the same code.
const html::keyword_table& text_setting_table(int baseline) {
  return baseline ? html::vertical_align_keywords() : html::text_align_keywords();
}

JSValue do_get_text_setting(JSContext* ctx, JSValueConst self, int baseline) {
  xgraphics& xg = graphics_of(ctx, self);
  int32_t code = baseline ? xg.text_baseline : xg.text_alignment;
  // The two markers are answered before the table is searched, as they stand for states and not
  // for a keyword's row.
  if (code == html::keyword_marker::not_set) return JS_NewString(ctx, "");
  if (code == html::keyword_marker::inherit) return JS_NewString(ctx, "inherit");
  // The first row with the code gives the name, so where several keywords share a code, the one
  // read back may differ from the one set.
  for (const html::keyword_row& r : text_setting_table(baseline).rows())
    if (r.code == code) return wstring_to_js(ctx, tool::wchars(r.name));
  return JS_NewString(ctx, "{unknown}");
}

JSValue do_set_text_setting(JSContext* ctx, JSValueConst self, JSValueConst v, int baseline) {
  xgraphics& xg = graphics_of(ctx, self);
  tool::ustring word = js_to_wstring(ctx, v);
  int32_t code = 0;
  // A word the table does not know stores 0 and does not keep the earlier setting. For the
  // alignment, 0 anchors at the left edge; for the baseline, it keeps the top of the box on y.
  if (!html::parse_keyword(code, word.to_slice(), text_setting_table(baseline).rows())) code = 0;
  (baseline ? xg.text_baseline : xg.text_alignment) = code;
  return JS_UNDEFINED;
}

// Text that could close the declaration would let it set other properties: it sets nothing.
bool is_one_value(tool::wchars text) {
  // Characters are compared without regard to quotes, so a font name holding a semicolon inside
  // quotes is refused as well.
  for (char16_t c : text)
    if (c == u';' || c == u'{' || c == u'}') return false;
  return true;
}

JSValue do_set_font(JSContext* ctx, JSValueConst self, JSValueConst v) {
  xgraphics& xg = graphics_of(ctx, self);
  tool::ustring text = js_to_wstring(ctx, v);
  gool::graphics* g = xg.ensure_graphics(ctx);
  html::element* host = text_host(ctx, xg);
  if (!g || !host || !is_one_value(text.to_slice())) return JS_UNDEFINED;
  tool::ustring declaration(u"font:");
  // The shorthand is parsed as an ordinary declaration: "bold 12px serif" becomes "font:bold 12px
  // serif".
  declaration += text;
  tool::handle<html::style_prop_map> list = host->parse_style_declarations(declaration.to_slice());
  // The style in force has also served as a key for cached layouts and been handed to them, so the
  // change is built in a new object and the old one is left untouched.
  tool::handle<html::style> s(new html::style());
  if (html::style* current = g->get_text_style())
    html::style::merge_defined(s.ptr(), current, html::style::merge_char | html::style::merge_para);
  // The declared values are applied after the current ones were merged in, so they win. If parsing
  // gives no list, the new style carries just the merged values.
  if (list) {
    html::element_context ec(text_view(ctx, xg), host);
    ec.set_style(s.ptr());
    list->apply_to(&ec, s.ptr(), html::style::merge_all, false);
  }
  g->set_text_style(s.ptr());
  return JS_UNDEFINED;
}

JSValue do_fill_text(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  // The arguments are converted before the surface is requested, so their conversions run even
  // when nothing can be drawn.
  tool::ustring text = argc > 0 ? js_to_wstring(ctx, argv[0]) : tool::ustring();
  float x = float_arg(ctx, argc, argv, 1), y = float_arg(ctx, argc, argv, 2);
  if (argc > 3) float_arg(ctx, argc, argv, 3);  // maxWidth must be a number; it changes nothing
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g || !std::isfinite(x) || !std::isfinite(y)) return JS_UNDEFINED;
  gool::text_layout* t = graphics_text_layout(ctx, xg, *g, text.to_slice());
  if (!t) return JS_UNDEFINED;
  // This comes after the last early return, so a call that draws nothing does not reach
  // before_draw.
  xg.before_draw();
  gool::rectf box = graphics_text_box(xg, *t, x, y);
  g->draw_text_layout(t, {box.left, box.top}, g->get_fill_color().value_or(gool::argb(0)));
  return JS_UNDEFINED;
}

JSValue do_measure_text(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  xgraphics& xg = graphics_of(ctx, self);
  tool::ustring text = argc > 0 ? js_to_wstring(ctx, argv[0]) : tool::ustring();
  gool::graphics* g = xg.ensure_graphics(ctx);
  // Measuring works without a surface too, using the text style held by the graphics object
  // itself.
  html::style* style = g ? g->get_text_style() : xg.text_style.ptr();
  // The box is placed at the origin, so its edges are offsets from the drawing point: centred text
  // 80 wide runs from -40 to 40. The callback holds xg by reference and must not outlive it.
  return text_metrics_make(ctx, text.to_slice(), style,
                           [&xg](gool::text_layout& t) { return graphics_text_box(xg, t, 0, 0); });
}

}  // namespace

JSValue get_font(JSContext* ctx, JSValueConst) { return JS_NewString(ctx, ""); }
JSValue set_font(JSContext* c, JSValueConst s, JSValueConst v) { return guarded_setter<do_set_font>(c, s, v); }
JSValue get_text_setting(JSContext* c, JSValueConst s, int m) { return guarded_getter_magic<do_get_text_setting>(c, s, m); }
JSValue set_text_setting(JSContext* c, JSValueConst s, JSValueConst v, int m) {
  return guarded_setter_magic<do_set_text_setting>(c, s, v, m);
}
JSValue fill_text(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_fill_text>(c, s, n, a); }
// Bound through guarded and not chained_member, since do_measure_text takes the script object
// itself and its result is the metrics value.
JSValue measure_text(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return guarded<do_measure_text>(c, s, n, a); }

}  // namespace graphics_members
}  // namespace qjs
