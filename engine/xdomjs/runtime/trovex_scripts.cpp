// Scripts and values of "@trovex": compilation to bytecode, the synchronous import, value
// text, the context's module URL resolver and native extension libraries.
#include <string>

#include "html/dom/document.h"
#include "tool/text/ascii.h"
#include "tool/value/json.h"
#include "tool/value/value.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/extension_library.h"
#include "xdomjs/runtime/module_loader.h"
#include "xdomjs/runtime/trovex_exports.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs::trovex_export {
namespace {

context& calling_context(JSContext* ctx) {
  context* c = context::of(ctx);
  if (!c) throw om::error("no script context");
  return *c;
}

bool is_name_char(char c) { return tool::ascii::is_letter(c) || tool::ascii::is_digit(c) || c == '_' || c == '$'; }

// Past white space and comments.
tool::chars skip_blank(tool::chars text) {
  for (;;) {
    while (!text.empty() && tool::ascii::is_space(text[0])) text.prune(1);
    if (text.starts_with(tool::chars("//"))) {
      int64_t end = text.index_of('\n');
      text.prune(end < 0 ? text.length : size_t(end));
    } else if (text.starts_with(tool::chars("/*"))) {
      int64_t end = text.sub(2).index_of(tool::chars("*/"));
      text.prune(end < 0 ? text.length : size_t(end) + 4);
    } else {
      return text;
    }
  }
}

// The keyword at the front, followed by no further name character.
bool starts_with_word(tool::chars text, const char* word) {
  tool::chars w(word);
  return text.starts_with(w) && (text.length == w.length || !is_name_char(text[w.length]));
}

// A module starts with "export", or with "import" not followed by "." or "(" (import.meta and
// import() are expressions of scripts too).
bool reads_as_module(tool::chars url, tool::chars source) {
  if (url.ends_with(tool::chars(".mjs"))) return true;
  tool::chars text = skip_blank(source);
  if (starts_with_word(text, "export")) return true;
  if (!starts_with_word(text, "import")) return false;
  tool::chars after = skip_blank(text.sub(6));
  return after.empty() || (after[0] != '.' && after[0] != '(');
}

// Against the document, or for a standalone script against the calling script.
tool::string compile_url(JSContext* ctx, context& c, tool::chars given) {
  if (html::document* d = c.get_document()) return resolve_script_url(d->get_url(), given);
  JSAtom caller = JS_GetScriptOrModuleName(ctx, 1);
  const char* base = caller == JS_ATOM_NULL ? nullptr : JS_AtomToCString(ctx, caller);
  JS_FreeAtom(ctx, caller);
  tool::string url = resolve_script_url(tool::url(tool::chars(base ? base : "")), given);
  JS_FreeCString(ctx, base);
  return url;
}

std::string quoted(const tool::string& url) { return "'" + std::string(url.c_str()) + "'"; }

}  // namespace

JSValue compile_file(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  context& c = calling_context(ctx);
  tool::string url = compile_url(ctx, c, text_arg(ctx, argc, argv, 0).to_slice());
  tool::string source = c.load_module_file(url.to_slice());
  if (source.is_empty()) {
    // A failed load leaves its error pending, as an empty file does: the file reader refuses it.
    // A source that served no bytes without an error compiles as an empty script.
    hvalue error = hvalue::adopt(JS_GetException(ctx));
    if (!JS_IsNull(error.get())) throw om::type_error("could not load " + quoted(url));
  }
  JSValueConst kind = arg_at(argc, argv, 1);
  bool module = JS_IsUndefined(kind) ? reads_as_module(url.to_slice(), source.to_slice()) : JS_ToBool(ctx, kind);
  int flags = (module ? JS_EVAL_TYPE_MODULE : JS_EVAL_TYPE_GLOBAL) | JS_EVAL_FLAG_COMPILE_ONLY;
  JSValue compiled = JS_EvalAt(ctx, source.c_str(), source.length(), url.c_str(), 1, flags);
  if (JS_IsException(compiled)) return JS_EXCEPTION;
  size_t length = 0;
  uint8_t* code = JS_WriteObject(ctx, &length, compiled, JS_WRITE_OBJ_BYTECODE);
  JS_FreeValue(ctx, compiled);
  if (!code) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("could not serialize " + quoted(url));
  }
  JSValue buffer = xcontext(ctx).wrap_bytes(tool::bytes(code, length));
  js_free(ctx, code);
  return buffer;
}

JSValue import_module(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::string url = text_arg(ctx, argc, argv, 0);
  return import_module_sync(ctx, url.c_str());
}

// Malformed text converts to an error string, which the conversion throws as a TypeError.
JSValue parse_value(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::ustring text = wide_text_arg(ctx, argc, argv, 0);
  tool::wchars rest = text.to_slice();
  return value_to_js(ctx, tool::xjson::parse(rest));
}

JSValue set_module_url_resolver(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  calling_context(ctx).module_url_resolver = argc > 0 ? hvalue(argv[0]) : hvalue();
  return JS_TRUE;
}

JSValue load_library(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::string name = text_arg(ctx, argc, argv, 0);
  return load_extension_library(ctx, name.to_slice());
}

}  // namespace qjs::trovex_export
