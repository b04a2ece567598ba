// parse and format. parse takes the system splitter's drive, folder, name and extension and
// gives root "/" or "C:/" for an absolute path ("" otherwise) and dir the drive and folder with
// "/" separators and no trailing one (the root alone kept whole), so that format gives back
// every path that has a folder.
#include "tool/os/paths.h"
#include "xdomjs/modules/path_exports.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/text_args.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs::path {
namespace {

bool is_path_separator(char16_t c) { return c == u'/' || c == u'\\'; }

struct parsed_path {
  tool::ustring root, dir, base, ext, name;
};

parsed_path parts_of(tool::wchars text) {
  tool::path_parts split = tool::split_path(text);
  parsed_path out;
  bool absolute = split.folder.length() && is_path_separator(split.folder[0]);
  if (absolute) {
    out.root = split.drive;
    out.root.append(u'/');
  }
  out.dir = split.drive;
  out.dir.append(split.folder);
  out.dir.replace_char(u'\\', u'/');
  if (out.dir.length() > out.root.length() && out.dir.to_slice().ends_with(tool::wchars(u"/")))
    out.dir.set_length(out.dir.length() - 1);
  out.name = split.file_name;
  out.ext = split.extension;
  out.base = split.file_name;
  out.base.append(split.extension);
  return out;
}

bool set_text(JSContext* ctx, JSValueConst object, const char* name, const tool::ustring& text) {
  return JS_SetPropertyStr(ctx, object, name, wstring_to_js(ctx, text.to_slice())) >= 0;
}

// A member of the path object as text; an undefined one is empty.
tool::ustring member_text(JSContext* ctx, JSValueConst object, const char* name) {
  hvalue v = hvalue::adopt(JS_GetPropertyStr(ctx, object, name));
  if (JS_IsException(v.get())) throw exec_exception();
  return JS_IsUndefined(v.get()) ? tool::ustring() : js_to_wstring(ctx, v.get());
}

}  // namespace

JSValue parse(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::ustring text = wide_text_arg(ctx, argc, argv, 0);
  parsed_path p = parts_of(text.to_slice());
  hvalue object = hvalue::adopt(JS_NewObject(ctx));
  if (JS_IsException(object.get())) return JS_EXCEPTION;
  bool set = set_text(ctx, object.get(), "root", p.root) && set_text(ctx, object.get(), "dir", p.dir) &&
             set_text(ctx, object.get(), "base", p.base) && set_text(ctx, object.get(), "ext", p.ext) &&
             set_text(ctx, object.get(), "name", p.name);
  return set ? object.dup(ctx) : JS_EXCEPTION;
}

JSValue format(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  JSValueConst object = arg_at(argc, argv, 0);
  if (!JS_IsObject(object)) throw om::type_error("path object expected");
  tool::ustring dir = member_text(ctx, object, "dir");
  tool::ustring root = member_text(ctx, object, "root");
  tool::ustring base = member_text(ctx, object, "base");
  tool::ustring name = member_text(ctx, object, "name");
  tool::ustring ext = member_text(ctx, object, "ext");
  tool::ustring out = dir.is_empty() ? root : dir;
  if (dir.is_empty() || !dir.to_slice().ends_with(tool::wchars(u"/"))) out.append(u'/');
  if (!base.is_empty()) {
    out.append(base);
    return wstring_to_js(ctx, out.to_slice());
  }
  out.append(name);
  if (!ext.is_empty()) {
    if (ext[0] != u'.') out.append(u'.');
    out.append(ext);
  }
  return wstring_to_js(ctx, out.to_slice());
}

}  // namespace qjs::path
