// What "@process" reads, through the event loop's process queries: the title (libuv's cached
// copy, at most 1023 bytes), the environment list, the process id and the current folder (a
// first try with 2048 bytes, then one with the size libuv asks for), and the application's
// argument list.
#include <uv.h>

#include <vector>

#include "gool/application.h"
#include "xdomjs/modules/env_exports.h"
#include "xdomjs/modules/process_exports.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::process {
namespace {

constexpr size_t title_buffer = 1024;
constexpr size_t first_cwd_read = 2048;

// The variables as properties of the object, in the order libuv lists them.
bool fill_environment(JSContext* ctx, JSValueConst object) {
  uv_env_item_t* items = nullptr;
  int count = 0;
  if (uv_os_environ(&items, &count) != 0) return true;
  bool filled = true;
  for (int i = 0; filled && i < count; ++i)
    filled = JS_SetPropertyStr(ctx, object, items[i].name, JS_NewString(ctx, items[i].value)) >= 0;
  uv_os_free_environ(items, count);
  return filled;
}

}  // namespace

JSValue title(JSContext* ctx, JSValueConst) {
  char buffer[title_buffer];
  if (uv_get_process_title(buffer, sizeof buffer) != 0) return JS_NewString(ctx, "");
  return JS_NewString(ctx, buffer);
}

JSValue browser(JSContext* ctx, JSValueConst) { return JS_NewString(ctx, "trovex"); }

JSValue env(JSContext* ctx, JSValueConst) {
  hvalue object = hvalue::adopt(JS_NewObject(ctx));
  if (JS_IsException(object.get())) return JS_EXCEPTION;
  if (!xcontext(ctx).is_feature_enabled(html::script_feature::processes)) return object.dup(ctx);
  if (!fill_environment(ctx, object.get())) return JS_EXCEPTION;
  return object.dup(ctx);
}

JSValue argv(JSContext* ctx, JSValueConst) {
  gool::application* app = gool::application::current();
  return env::to_js_string_array(ctx, app ? app->get_arguments() : tool::slice<tool::ustring>());
}

JSValue pid(JSContext* ctx, JSValueConst) { return JS_NewInt64(ctx, uv_os_getpid()); }

JSValue cwd(JSContext* ctx, JSValueConst, int, JSValueConst*) {
  std::vector<char> buffer(first_cwd_read);
  size_t size = buffer.size();
  int result = uv_cwd(buffer.data(), &size);
  if (result == UV_ENOBUFS) {
    buffer.resize(size);
    result = uv_cwd(buffer.data(), &size);
  }
  if (result != 0) return JS_NewString(ctx, "");
  return JS_NewStringLen(ctx, buffer.data(), size);
}

}  // namespace qjs::process
