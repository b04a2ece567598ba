// "selectFile" and "selectFolder": the window's file and folder dialogs, run modally on the
// window's thread, their choice given as file URLs. A remote document is answered as if
// the user cancelled, with no dialog shown: local paths never reach it.
#include "tool/url/url.h"
#include "xdomjs/modules/file_url_value.h"
#include "xdomjs/modules/window_members.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

constexpr const char16_t* default_filter = u"All Files (*.*)|*.*";

// The options object, or an empty one in its place, so that every key reads as absent.
hvalue options_of(JSContext* ctx, int argc, JSValueConst* argv) {
  if (argc > 0 && JS_IsObject(argv[0])) return hvalue(argv[0]);
  return hvalue::adopt(JS_NewObject(ctx));
}

// A URL or a path as a file-system path; empty stays empty.
tool::ustring path_option(xcontext& xc, JSValueConst options) {
  tool::ustring path = xc.get_wstring_prop(options, "path", u"");
  return path.is_empty() ? path : tool::url::to_file_path_w(path);
}

int file_dialog_mode(JSContext* ctx, xcontext& xc, JSValueConst options) {
  tool::ustring mode = xc.get_wstring_prop(options, "mode", u"open");
  hvalue multiple = xc.get_prop(options, "multiple");
  if (mode == u"open-multiple" || (!multiple.is_empty() && JS_ToBool(ctx, multiple.get()) > 0)) return 1;
  return mode == u"save" ? 2 : 0;
}

}  // namespace

namespace window_member {

JSValue select_file(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::view> v(window_of(self));
  hvalue options = options_of(ctx, argc, argv);
  xcontext xc(ctx);
  tool::ustring filter = xc.get_wstring_prop(options.get(), "filter", default_filter);
  tool::ustring extension = xc.get_wstring_prop(options.get(), "extension", u"html");
  tool::ustring path = path_option(xc, options.get());
  int mode = file_dialog_mode(ctx, xc, options.get());
  tool::ustring caption = xc.get_wstring_prop(options.get(), "caption", u"Select file:");
  if (filter.is_empty() || xc.is_remote_origin()) return JS_NULL;
  tool::array<tool::ustring> paths = v->show_file_dialog(mode, caption, path, extension.c_str(), filter);
  if (paths.is_empty()) return JS_NULL;
  if (paths.length() == 1) return file_url_to_js(ctx, paths[0]);
  JSValue list = JS_NewArray(ctx);
  for (size_t i = 0; i < paths.length(); ++i) JS_SetPropertyUint32(ctx, list, uint32_t(i), file_url_to_js(ctx, paths[i]));
  return list;
}

JSValue select_folder(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::view> v(window_of(self));
  hvalue options = options_of(ctx, argc, argv);
  xcontext xc(ctx);
  tool::ustring caption = xc.get_wstring_prop(options.get(), "caption", u"Select folder:");
  tool::ustring path = path_option(xc, options.get());
  if (xc.is_remote_origin() || !v->show_folder_dialog(caption, path))
    return JS_NewString(ctx, "");
  return file_url_to_js(ctx, path);
}

}  // namespace window_member
}  // namespace qjs
