// isAbsolute, join, normalize and relative: the platform's relative-path test, parts joined with
// "/" and normalised, and one path written relative to the folder of another, taken as a file.
#include "tool/os/paths.h"
#include "tool/url/url.h"
#include "xdomjs/modules/path_exports.h"
#include "xdomjs/modules/path_normalize.h"
#include "xdomjs/runtime/text_args.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs::path {

JSValue is_absolute(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::ustring text = wide_text_arg(ctx, argc, argv, 0);
  return JS_NewBool(ctx, !tool::path_is_relative(text.to_slice()));
}

JSValue join(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::ustring out = argc > 0 ? js_to_wstring(ctx, argv[0]) : tool::ustring();
  for (int i = 1; i < argc; ++i) {
    tool::ustring part = js_to_wstring(ctx, argv[i]);
    bool part_has_slash = part.length() && part[0] == u'/';
    bool out_has_slash = out.length() && out[out.length() - 1] == u'/';
    if (!part_has_slash && !out_has_slash) out.append(u'/');
    out.append(part);
  }
  return wstring_to_js(ctx, qjs::normalize_path(out.to_slice()).to_slice());
}

JSValue normalize(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::ustring text = wide_text_arg(ctx, argc, argv, 0);
  return wstring_to_js(ctx, qjs::normalize_path(text.to_slice()).to_slice());
}

// from names a file: the folder it is in, up to and with its last "/", is the base.
JSValue relative(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::string from = text_arg(ctx, argc, argv, 0);
  tool::string to = text_arg(ctx, argc, argv, 1);
  tool::chars folder = from.to_slice().head(size_t(from.to_slice().last_index_of('/') + 1));
  tool::string out = tool::relative_path(to.to_slice(), folder);
  return JS_NewStringLen(ctx, out.c_str(), out.length());
}

}  // namespace qjs::path
