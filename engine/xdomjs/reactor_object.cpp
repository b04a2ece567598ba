// The Reactor object: a plain global object holding the functions scripts reach the reactor by.
#include "xdomjs/reactor_object.h"

#include "xdomjs/hvalue.h"
#include "xdomjs/signal_class.h"
#include "xdomjs/vnode.h"

namespace qjs {

void register_reactor(JSContext* ctx) {
  register_signal_class(ctx);
  hvalue reactor = hvalue::adopt(JS_NewObject(ctx));
  add_vnode_functions(ctx, reactor.get());
  add_signal_factories(ctx, reactor.get());
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  JS_SetPropertyStr(ctx, global.get(), "Reactor", reactor.dup(ctx));
}

}  // namespace qjs
