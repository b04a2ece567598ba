// basename, dirname and extname: the parts of a path's text after and before its last "/" (a
// "\" counting as one), and from its last ".".
#include "xdomjs/modules/path_exports.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/text_args.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs::path {
namespace {

// Cuts names out of path text by searching for the last separator or dot, without asking the file
// system. basename and dirname search a copy with "/" separators made here, while extname searches
// the text as given. Their results are slices of a local string, which has to live until
// wstring_to_js has read them.
tool::ustring forward_slashed_arg(JSContext* ctx, int argc, JSValueConst* argv) {
  tool::ustring text = wide_text_arg(ctx, argc, argv, 0);
  text.replace_char(u'\\', u'/');
  return text;
}

}  // namespace

JSValue basename(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::ustring text = forward_slashed_arg(ctx, argc, argv);
  tool::wchars name = text.to_slice();
  if (name.contains(u'/')) name = name.after_last(u'/');
  JSValueConst ext = arg_at(argc, argv, 1);
  if (JS_IsString(ext)) {
    tool::ustring suffix = js_to_wstring(ctx, ext);
    // "b.txt" with the suffix ".txt" gives "b"; a suffix that does not match leaves the name
    // whole.
    if (name.ends_with(suffix.to_slice())) name = name.head(name.length - suffix.length());
  }
  return wstring_to_js(ctx, name);
}

JSValue dirname(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::ustring text = forward_slashed_arg(ctx, argc, argv);
  tool::wchars rest = text.to_slice();
  // One trailing slash is dropped first, so "a/b/" gives "a" and not "a/b".
  if (rest.length && rest.last() == u'/') rest = rest.head(rest.length - 1);
  int64_t slash = rest.last_index_of(u'/');
  return wstring_to_js(ctx, slash < 0 ? rest : rest.head(size_t(slash)));
}

JSValue extname(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::ustring text = wide_text_arg(ctx, argc, argv, 0);
  tool::wchars all = text.to_slice();
  int64_t dot = all.last_index_of(u'.');
  // A dot at the very start or very end makes no extension: ".profile" and "a." both give "".
  if (dot <= 0 || size_t(dot) + 1 == all.length) return JS_NewString(ctx, "");
  return wstring_to_js(ctx, all.sub(size_t(dot)));
}

}  // namespace qjs::path
