// Module resolution and loading. Bare names are read through "modules/<name>/package.json"
// beside the document; a module compiled here is handed to the engine, which links and
// evaluates it once per context.
#include "xdomjs/runtime/module_loader.h"

#include <cstring>

#include "tool/value/json.h"
#include "tool/value/value.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/runtime.h"

namespace qjs {
namespace {

// Bounds the loop in import_module_sync: a module still pending after the last turn gives
// undefined instead of holding up the native caller for good.
constexpr int import_rounds = 256;

// Only a name without separators is built-in: "@sys" passes, while "@a/b" fails here and, because
// it holds '/', is later made absolute like a relative path.
bool is_builtin_name(tool::chars name) {
  if (name.empty() || name[0] != '@') return false;
  for (char c : name)
    if (c == '/' || c == ':' || c == '.') return false;
  return true;
}

// A URL whose last path segment has no extension gets ".js".
void add_script_extension(tool::url& u) {
  if (u.extension().is_empty()) u.path.append(tool::chars(".js"));
}

tool::string resolved_against(tool::chars text, const tool::url& base) {
  tool::url u(text);
  u.make_absolute(base);
  return u.compose();
}

// The "main" of a package file, empty when it has none.
tool::string package_main(const tool::string& bytes) {
  tool::ustring text = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(bytes.c_str()), bytes.length()));
  tool::wchars rest = text.to_slice();
  // Anything but a map counts as a package without a main, so the caller falls back to index.js.
  tool::value package = tool::xjson::parse(rest, false, [](tool::wchars) {});
  if (!package.is_map()) return {};
  tool::value main = package.get_item_by_name("main");
  return main.is_string() ? tool::value::to_utf8(main) : tool::string();
}

// With the package "pkg" and the main "lib/core.min" the candidate becomes
// "modules/pkg/lib/core.min.js", because only js and mjs endings are left alone;
// add_script_extension, by contrast, accepts any extension. An unreadable package file and one
// without a main both end at index.js.
tool::string resolve_package(tool::chars package, const tool::url& document_url, module_bytes_reader read_bytes) {
  tool::string folder("modules/");
  folder.append(package);
  folder.append('/');
  tool::string bytes = read_bytes(resolved_against(folder.plus_slice(tool::chars("package.json")), document_url).to_slice());
  tool::string main = bytes.is_empty() ? tool::string() : package_main(bytes);
  if (main.is_empty()) return resolved_against(folder.plus_slice(tool::chars("index.js")), document_url);
  tool::url candidate(folder.plus_slice(main.to_slice()).to_slice());
  tool::string extension = candidate.extension();
  if (!(extension == "js" || extension == "mjs")) candidate.path.append(tool::chars(".js"));
  candidate.make_absolute(document_url);
  return candidate.compose();
}

// The engine frees the name that its normaliser hook returns, so the copy has to come from the
// engine's own allocator.
char* engine_copy(JSContext* ctx, const tool::string& text) { return js_strndup(ctx, text.c_str(), text.length()); }

}  // namespace

tool::string resolve_module_specifier(tool::chars requested, tool::chars name, tool::chars base_name,
                                      const tool::url& document_url, module_bytes_reader read_bytes) {
  // This test has to come first: a built-in name has no separator either, so the bare test below
  // would send it to the package lookup.
  if (is_builtin_name(name)) return tool::string(name);
  bool bare = true;
  for (char c : name)
    if (c == '.' || c == '/' || c == ':') bare = false;
  if (bare) return resolve_package(name, document_url, read_bytes);
  tool::url u(name);
  if (u.scheme == "data" || u.scheme == "res") return tool::string(requested);
  // Relative names start from the importing module, not from the document: "./b" asked for by
  // "ui/main.js" ends as "ui/b.js".
  u.make_absolute(tool::url(base_name));
  add_script_extension(u);
  return u.compose();
}

char* resolve_module_name(JSContext* ctx, const char* base_name, const char* name, void*) {
  xcontext x(ctx);
  tool::string replaced;
  bool redirected = x.call_module_resolver(base_name, name, replaced);
  // wanted is a slice of replaced or of name, so replaced must stay alive and unchanged until the
  // name is resolved.
  tool::chars wanted = redirected ? replaced.to_slice() : tool::chars(name);
  context* owner = x.owner();
  html::document* d = owner ? owner->get_document() : nullptr;
  tool::url document_url = d ? d->get_url() : tool::url();
  auto read_package = [&](tool::chars url) {
    if (!owner) return tool::string();
    tool::string bytes = owner->load_module_file(url);
    // A package file that cannot be read is no error of the import.
    if (bytes.is_empty()) JS_FreeValue(ctx, JS_GetException(ctx));
    return bytes;
  };
  tool::string resolved =
      resolve_module_specifier(tool::chars(name), wanted, tool::chars(base_name ? base_name : ""), document_url, read_package);
  return engine_copy(ctx, resolved);
}

JSModuleDef* load_module(JSContext* ctx, const char* name, void*) {
  // The engine calls the loader only for names it has no module for yet, so a built-in name that
  // arrives here is not registered in this context.
  if (name[0] == '@') {
    JS_ThrowReferenceError(ctx, "Unknown built-in module '%s'", name);
    return nullptr;
  }
  context* owner = context::of(ctx);
  tool::string bytes = owner ? owner->load_module_file(tool::chars(name)) : tool::string();
  // An empty file counts as a missing one. Whatever error the read left pending is dropped, so
  // that the import fails with the ReferenceError that names the module.
  if (bytes.is_empty()) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    JS_ThrowReferenceError(ctx, "Unknown module '%s'", name);
    return nullptr;
  }
  JSValue compiled = JS_EvalAt(ctx, bytes.c_str(), bytes.length(), name, 1, JS_EVAL_TYPE_MODULE | JS_EVAL_FLAG_COMPILE_ONLY);
  if (JS_IsException(compiled)) {
    // The report gets a copy; the SyntaxError stays pending so that the import rejects with it.
    JSValue error = JS_GetException(ctx);
    xcontext(ctx).report_exception(error);
    // JS_Throw takes over the reference of error, so it must not be freed here.
    JS_Throw(ctx, error);
    return nullptr;
  }
  auto* module = static_cast<JSModuleDef*>(JS_VALUE_GET_PTR(compiled));
  // The context's module list keeps the compiled module, so the value's reference can be dropped
  // while the pointer stays valid.
  JS_FreeValue(ctx, compiled);
  return module;
}

JSValue import_module_sync(JSContext* ctx, const char* specifier) {
  // A relative specifier is resolved against the script or module that is running; without one the
  // base name is empty.
  JSAtom caller = JS_GetScriptOrModuleName(ctx, 1);
  const char* base_name = caller == JS_ATOM_NULL ? nullptr : JS_AtomToCString(ctx, caller);
  JS_FreeAtom(ctx, caller);
  JSValue promise = JS_ImportModulePromise(ctx, base_name ? base_name : "", specifier);
  JS_FreeCString(ctx, base_name);
  if (JS_IsException(promise)) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return JS_UNDEFINED;
  }
  xcontext x(ctx);
  JSRuntime* rt = JS_GetRuntime(ctx);
  JSValue answer = JS_UNDEFINED;
  // Each turn runs at most one job, the first in the queue, so jobs queued before the import use
  // up turns too. View work is pumped only while the promise is still pending.
  for (int round = 0; round < import_rounds; ++round) {
    JSContext* job_ctx = nullptr;
    if (JS_ExecutePendingJob(rt, &job_ctx) < 0 && job_ctx) xcontext(job_ctx).report_exception();
    int state = JS_PromiseState(ctx, promise);
    // The result comes with a reference of its own, so it outlives the promise freed below. A
    // rejected promise leaves the loop with answer still undefined.
    if (state == JS_PROMISE_FULFILLED) answer = JS_PromiseResult(ctx, promise);
    if (state != JS_PROMISE_PENDING) break;
    x.pump_view_work();
  }
  JS_FreeValue(ctx, promise);
  return answer;
}

}  // namespace qjs
