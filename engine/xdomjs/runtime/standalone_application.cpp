// application.start, run and quit. The exit code of run() is kept process-wide: it is the
// standalone script's exit code, whatever the script's own result.
#include "xdomjs/runtime/standalone_application.h"

#include <atomic>
#include <iterator>
#include <string_view>

#include "gool/application.h"
#include "platform/windows/backend_choice.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

// The two are stored one after the other, not as a pair: a reader that sees the raised count also
// finds that loop's exit code or a later one.
std::atomic<int32_t> exit_code{0};
std::atomic<uint32_t> loops_run{0};

struct layer_name {
  std::string_view name;
  int layer;
};

constexpr layer_name layer_names[] = {
    {"raster", 1}, {"software", 1}, {"direct2d-warp", 2}, {"direct2d", 3},
    {"opengl", 5}, {"vulkan", 5},   {"metal", 7},         {"gpu", 9},
};

JSValue start(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::string name = js_to_string(ctx, arg_at(argc, argv, 0));
  // The whole name must match, case included: "vulkan" sets layer 5 and gives true, while "Vulkan"
  // leaves the layer as it was and gives false.
  for (const layer_name& l : layer_names)
    if (l.name == std::string_view(name.c_str(), name.length())) {
      mswin::set_graphics_layer(l.layer);
      return JS_TRUE;
    }
  return JS_FALSE;
}

JSValue run(JSContext* ctx, JSValueConst, int, JSValueConst*) {
  gool::application* app = gool::application::current();
  if (!app) throw om::error("no application");
  exit_code = app->run_message_loop();
  ++loops_run;
  return JS_NewInt32(ctx, exit_code);
}

JSValue quit(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  int32_t code = 0;
  JSValueConst given = arg_at(argc, argv, 0);
  // Undefined is tested first so that it is never converted. A value whose conversion throws, such
  // as a Symbol, and INT32_MIN also quit with 0, while "3" quits with 3.
  if (JS_IsUndefined(given) || JS_ToInt32(ctx, &code, given) < 0 || code == INT32_MIN) {
    // Drops the error of a failed conversion, which would otherwise stay pending behind the true
    // result.
    JS_FreeValue(ctx, JS_GetException(ctx));
    code = 0;
  }
  if (gool::application* app = gool::application::current()) app->quit(code);
  return JS_TRUE;
}

}  // namespace

JSValue new_application_object(JSContext* ctx) {
  // Static because QuickJS can create listed functions on first use, from the entries themselves,
  // so the table must outlive this call.
  static const JSCFunctionListEntry members[] = {
      entry::method("start", 1, guarded<start>),
      entry::method("run", 0, guarded<run>),
      entry::method("quit", 1, guarded<quit>),
  };
  JSValue app = JS_NewObject(ctx);
  JS_SetPropertyFunctionList(ctx, app, members, int(std::size(members)));
  return app;
}

int32_t standalone_exit_code() { return exit_code; }

uint32_t standalone_loops_run() { return loops_run; }

}  // namespace qjs
