// Style objects on elements: the keys of the object name CSS properties in CSS form or in camel
// case (backgroundColor is background-color), the values are their CSS texts.
#include "html/dom/element.h"
#include "html/markup/css_property_names.h"
#include "tool/containers/array.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/own_properties.h"
#include "xdomjs/runtime/reactor.h"
#include "xdomjs/runtime/reactor_render.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/dom/style_names.h"

namespace qjs {

// Each upper-case ASCII letter becomes a dash and its lower case, also at the start:
// WebkitTransform gives -webkit-transform. Other bytes, including those of non-ASCII characters,
// are copied.
tool::string css_name_of(tool::chars key) {
  tool::string out;
  for (char ch : key) {
    if (ch >= 'A' && ch <= 'Z') {
      out += '-';
      out += char(ch - 'A' + 'a');
    } else {
      out += ch;
    }
  }
  return out;
}

int32_t camel_css_property_id(tool::chars key) { return html::css_property_id_scan(css_name_of(key).c_str()); }

// Works in two passes, because the items handed to the element hold slices into names and texts:
// both arrays must be complete before the first slice is taken and must live until set_style_texts
// returns. A style that is not an object gives an empty list.
void apply_style_object(context& c, html::element* e, JSValueConst style) {
  JSContext* ctx = c.engine_context();
  tool::array<tool::string> names;
  tool::array<tool::ustring> texts;
  if (JS_IsObject(style) && !for_each_own_property(ctx, style, [&](JSAtom key, JSValue v) {
        // Adopting the value first releases it on every way out, the early return included.
        hvalue value = hvalue::adopt(v);
        const char* text = JS_AtomToCString(ctx, key);
        if (!text) return false;
        names.push(css_name_of(tool::chars(text)));
        JS_FreeCString(ctx, text);
        texts.push(js_to_wstring(ctx, value.get()));
        return true;
      }))
    throw exec_exception();
  tool::array<html::element::style_text> items;
  for (size_t i = 0; i < names.length(); ++i) {
    int32_t id = html::css_property_id_scan(names[i].c_str());
    // Keys that name no registered property have a negative id and are dropped without an error.
    if (id >= 0) items.push({uint32_t(id), names[i].to_slice(), texts[i].to_slice()});
  }
  e->set_style_texts(view_when_connected(c, e), items.to_slice());
}

}  // namespace qjs
