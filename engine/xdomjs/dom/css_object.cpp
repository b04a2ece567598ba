// "CSS.supports" reads its condition and "CSS.set" its sheet with the style-sheet parser's
// own readers, the ones behind @supports and @set.
#include "xdomjs/dom/css_object.h"

#include <iterator>

#include "html/css/css_parser.h"
#include "html/css/style_bag.h"
#include "html/dom/document.h"
#include "tool/containers/array.h"
#include "tool/format/format.h"
#include "xdomjs/dom/computed_style.h"
#include "xdomjs/modules/asset_class.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// Puts the "CSS" object on the global object and turns its script arguments into text for the
// style-sheet parser. supports builds one condition and returns the parser's verdict, while
// style_set joins the parts of a template into a sheet and returns the parsed bag as an asset.
// Both work without a document, in which case the base address is empty.
tool::string document_base_url(html::document* d) { return d ? d->get_base_url().compose() : tool::string(); }

// A missing or undefined argument becomes empty text instead of the word "undefined".
tool::ustring css_text_arg(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  return JS_IsUndefined(arg_at(argc, argv, i)) ? tool::ustring() : js_to_wstring(ctx, argv[i]);
}

JSValue supports(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::ustring value = css_text_arg(ctx, argc, argv, 1);
  tool::ustring property = css_text_arg(ctx, argc, argv, 0);
  tool::array<char16_t> condition;
  // Given "display" and "grid", the condition is "(display:grid)". With no value, or an empty one,
  // the first argument is taken as a whole condition and gets no added parentheses.
  if (value.is_empty()) {
    condition.append(property.to_slice());
  } else {
    condition.push(u'(');
    condition.append(property.to_slice());
    condition.push(u':');
    condition.append(value.to_slice());
    condition.push(u')');
  }
  html::document* d = xcontext(ctx).get_document();
  html::css_parser p(tool::string(), condition.to_slice(), d, document_base_url(d), 1);
  return JS_NewBool(ctx, html::parse_supports_condition(p));
}

// The name of the script that called, one level up; empty when it has none.
tool::string calling_script_name(JSContext* ctx) {
  JSAtom caller = JS_GetScriptOrModuleName(ctx, 1);
  if (caller == JS_ATOM_NULL) return tool::string();
  const char* name = JS_AtomToCString(ctx, caller);
  // The C string is a separate copy and outlives the atom. It can be null on failure, which the
  // next line turns into an empty name.
  JS_FreeAtom(ctx, caller);
  tool::string out(name ? name : "");
  JS_FreeCString(ctx, name);
  return out;
}

constexpr int64_t most_template_strings = 1 << 16;

JSValue style_set(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::array<tool::ustring> values;
  // Argument 0 holds the template's strings, so values[0] is argument 1 and belongs after
  // strings[0].
  for (int i = 1; i < argc; ++i) values.push(js_to_wstring(ctx, argv[i]));
  tool::array<tool::ustring> strings;
  if (argc > 0) {
    // A template has a string per part; a longer "length" is no template, only a long wait.
    if (JS_IsArray(ctx, argv[0]) > 0) {
      // The length is checked before the conversion below, which would otherwise walk the whole
      // claimed length.
      int64_t length = 0;
      hvalue given = hvalue::adopt(JS_GetPropertyStr(ctx, argv[0], "length"));
      if (JS_ToInt64(ctx, &length, given.get()) == 0 && length > most_template_strings)
        throw om::range_error("too many strings");
    }
    strings = xcontext(ctx).js_array_to_wstrings(argv[0]);
  }
  tool::array<char16_t> text;
  // Strings "a{width:" and "}" with the value "10px" give "a{width:10px}". A template has one
  // string more than it has values, so the last string is followed by nothing; surplus values are
  // ignored.
  for (size_t i = 0; i < strings.length(); ++i) {
    text.append(strings[i].to_slice());
    if (i < values.length()) text.append(values[i].to_slice());
  }
  html::document* d = xcontext(ctx).get_document();
  // The parser is given a slice of text, so text must outlive p.
  html::css_parser p(tool::string(), text.to_slice(), d, calling_script_name(ctx), 1);
  tool::handle<html::style_bag> bag = html::parse_style_set(p);
  return bag ? asset_to_js(ctx, bag.ptr()) : JS_NULL;
}

// getComputedStyle stands here without the guarded wrapper because its body already runs inside
// binding_call.
const JSCFunctionListEntry css_members[] = {
    entry::method("supports", 2, guarded<supports>),
    entry::method("getComputedStyle", 2, get_computed_style),
    entry::method("set", 2, guarded<style_set>),
};

}  // namespace

void register_css(JSContext* ctx) {
  JSValue css = JS_NewObject(ctx);
  JS_SetPropertyFunctionList(ctx, css, css_members, int(std::size(css_members)));
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  // Takes over the reference to css, so it is not freed here. Configurable alone means that script
  // can delete or redefine "CSS" but not simply assign to it.
  JS_DefinePropertyValueStr(ctx, global.get(), "CSS", css, JS_PROP_CONFIGURABLE);
}

}  // namespace qjs
