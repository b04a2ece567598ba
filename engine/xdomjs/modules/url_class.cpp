// The URL constructor and its statics. Text that does not parse is no error: the parser is
// lenient, and an object keeps whatever parts it found.
#include "xdomjs/modules/url_class.h"

#include <iterator>
#include <optional>

#include "tool/text/string_convert.h"
#include "xdomjs/modules/url_members.h"
#include "xdomjs/modules/url_object.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

// The URL text of an argument: a URL object's composed text, a string's own (read in place),
// any other value's text; empty when missing or undefined.
class url_argument {
public:
  url_argument(JSContext* ctx, JSValueConst v) {
    if (xurl* u = url_of(v)) {
      composed_ = u->compose();
      text_ = composed_;
    } else if (!JS_IsUndefined(v)) {
      text_ = utf8_.emplace(ctx, v).get();
    }
  }
  tool::chars get() const { return text_; }

private:
  std::optional<js_utf8> utf8_;
  tool::string composed_;
  tool::chars text_;
};

// The object holds the record's only reference from the start.
JSValue construct_url(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  auto* u = new xurl();
  hvalue obj = hvalue::adopt(url_to_js(ctx, u, new_target));
  if (JS_IsException(obj.get())) {
    delete u;
    return JS_EXCEPTION;
  }
  url_argument text(ctx, arg_at(argc, argv, 0));
  url_argument base(ctx, arg_at(argc, argv, 1));
  if (base.get().empty())
    u->assign(text.get());
  else
    u->assign(tool::url::resolve(base.get(), text.get()));
  return obj.dup(ctx);
}

JSValue from_path(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  JSValueConst path = arg_at(argc, argv, 0);
  tool::ustring text = JS_IsUndefined(path) ? tool::ustring() : js_to_wstring(ctx, path);
  tool::string file_url = tool::url::file_url_from_path(text.to_slice());
  return JS_NewStringLen(ctx, file_url.c_str(), file_url.length());
}

JSValue to_path(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  url_argument text(ctx, arg_at(argc, argv, 0));
  return wstring_to_js(ctx, tool::url::to_file_path_a(text.get()));
}

const JSCFunctionListEntry url_statics[] = {
    entry::method("fromPath", 1, guarded<from_path>),
    entry::method("toPath", 1, guarded<to_path>),
};

}  // namespace

void register_url_class(JSContext* ctx) {
  register_url_runtime_class(JS_GetRuntime(ctx));
  JSValue proto = JS_NewObject(ctx);
  std::span<const JSCFunctionListEntry> members = url_members();
  JS_SetPropertyFunctionList(ctx, proto, members.data(), int(members.size()));
  JSValue ctor = JS_NewCFunction2(ctx, guarded<construct_url>, "URL", 2, JS_CFUNC_constructor, 0);
  JS_SetPropertyFunctionList(ctx, ctor, url_statics, int(std::size(url_statics)));
  JS_SetConstructor(ctx, ctor, proto);
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  JS_DefinePropertyValueStr(ctx, global.get(), "URL", ctor, JS_PROP_CONFIGURABLE);
  JS_SetClassProto(ctx, url_class_id(), proto);
}

}  // namespace qjs
