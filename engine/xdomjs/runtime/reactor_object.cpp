// The Reactor object: a plain global object holding the functions scripts reach the reactor by,
// in table order: the vnode functions, classes, and the signal factories.
#include "xdomjs/runtime/reactor_object.h"

#include <iterator>

#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/own_properties.h"
#include "xdomjs/runtime/signal_class.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/vnode.h"

namespace qjs {
namespace {

// The space goes in only when out already holds text, so the first name has none before it: "a"
// and then "b" give "a b".
void append_class(tool::string& out, tool::chars name) {
  if (out.length()) out += " ";
  out += name;
}

JSValue classes(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return wstring_to_js(ctx, reactor_classes(ctx, js_args(argv, size_t(argc))).to_slice());
}

const JSCFunctionListEntry reactor_functions[] = {
    entry::method("classes", 1, guarded<classes>),
};

}  // namespace

tool::ustring reactor_classes(JSContext* ctx, js_args args) {
  tool::string out;
  for (JSValueConst arg : args) {
    if (JS_IsString(arg)) {
      append_class(out, js_to_string(ctx, arg).to_slice());
    } else if (JS_IsObject(arg)) {
      bool ok = for_each_own_property(ctx, arg, [&](JSAtom name, JSValue v) {
        // The callback owns v and must free it on every path; only its truth is needed. A negative
        // truthy means the conversion threw, and the false returned for it makes the ok check
        // below throw.
        int truthy = JS_ToBool(ctx, v);
        JS_FreeValue(ctx, v);
        if (truthy) {
          const char* text = JS_AtomToCString(ctx, name);
          // A null text means that an exception is pending in ctx, which the throw after the walk
          // passes on.
          if (!text) return false;
          append_class(out, tool::chars(text));
          JS_FreeCString(ctx, text);
        }
        return truthy >= 0;
      });
      if (!ok) throw exec_exception();
    }
  }
  return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(out.c_str()), out.length()));
}

void register_reactor(JSContext* ctx) {
  register_signal_class(ctx);
  hvalue reactor = hvalue::adopt(JS_NewObject(ctx));
  add_vnode_functions(ctx, reactor.get());
  JS_SetPropertyFunctionList(ctx, reactor.get(), reactor_functions, int(std::size(reactor_functions)));
  add_signal_factories(ctx, reactor.get());
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  // The call consumes a reference, hence the dup: the hvalue still releases its own. With the
  // configurable flag alone, a script cannot replace Reactor by plain assignment or meet it in
  // enumeration, but it can delete or redefine it.
  JS_DefinePropertyValueStr(ctx, global.get(), "Reactor", reactor.dup(ctx), JS_PROP_CONFIGURABLE);
}

}  // namespace qjs
