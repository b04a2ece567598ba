// The context's locale services: the engine's own locale texts of numbers and dates replaced,
// and the global "Intl" object made with its three classes.
#include "xdomjs/modules/intl.h"

#include "xdomjs/runtime/hvalue.h"

namespace qjs {

void register_intl(JSContext* ctx) {
  replace_number_locale_function(ctx);
  replace_date_locale_functions(ctx);
  hvalue intl = hvalue::adopt(JS_NewObject(ctx));
  register_intl_number_format(ctx, intl.get());
  register_intl_datetime_format(ctx, intl.get());
  register_intl_collator(ctx, intl.get());
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  JS_SetPropertyStr(ctx, global.get(), "Intl", intl.dup(ctx));
}

}  // namespace qjs
