// The functions that an element's style names in "aspect": each is called once when its entry
// is first declared for the element (matched by name), with the element's script object as
// this and the entry's parameters; an entry no longer declared goes when its function's
// "detached" member says so.
#include "html/style/style.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/style_declared.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xview.h"

namespace qjs {
namespace {

using aspect_entry = html::handler_list_v::item;

constexpr const char* missing_aspect_format = "Cannot find export '%s' in module '%s'";

bool holds_name(const tool::array<tool::handle<aspect_entry>>& applied, const tool::string& name) {
  for (const tool::handle<aspect_entry>& a : applied)
    if (a->name == name) return true;
  return false;
}

bool declares(const html::handler_list_v& list, const aspect_entry& entry) {
  if (list.shared)
    for (const tool::handle<aspect_entry>& d : list.shared->list)
      if (d->equals(entry)) return true;
  return false;
}

JSValue parameters_to_js(JSContext* ctx, const aspect_entry& entry) {
  tool::value map = tool::value::make_map();
  for (const auto& p : entry.params.items()) map.set_map_item(p.key, p.val);
  return value_to_js(ctx, std::move(map));
}

// Calls fn with the element's script object (made on first use) and the entry's parameters.
hvalue call_with_parameters(context& c, JSValueConst fn, html::element* e, const aspect_entry& entry) {
  JSContext* ctx = c.engine_context();
  hvalue self = hvalue::adopt(element_to_js(ctx, e));
  hvalue params = hvalue::adopt(parameters_to_js(ctx, entry));
  JSValue argv[] = {params.get()};
  return call_or_throw(c, fn, self.get(), 1, argv);
}

}  // namespace

void xview::apply_aspects(html::element* e, const html::handler_list_v& list) {
  if (!class_context_of(e)) return;
  html::element_handle hold(e);
  // Script run here may restyle the element: the lists are walked as they were.
  tool::handle<html::handler_list_v::items> declared = list.shared;
  if (declared)
    for (const tool::handle<aspect_entry>& entry : declared->list)
      if (!holds_name(e->extras().applied_aspects, entry->name)) attach_aspect(e, entry.ptr());
  tool::array<tool::handle<aspect_entry>> applied = e->extras().applied_aspects;
  for (size_t i = applied.length(); i-- > 0;) {
    if (!detach_aspect_if_gone(list, e, applied[i].ptr())) continue;
    auto& now = e->extras().applied_aspects;
    for (size_t j = now.length(); j-- > 0;)
      if (now[j] == applied[i]) {
        now.remove(j);
        break;
      }
  }
}

void xview::attach_aspect(html::element* e, aspect_entry* entry) {
  context* c = class_context_of(e);
  if (!c) return;
  tool::handle<aspect_entry> hold(entry);
  run_reported(*c, [&] {
    hvalue fn = resolve_declared(*c, entry->name, entry->url, missing_aspect_format, true);
    if (fn.is_empty() && entry->url.is_empty()) return;
    e->extras().applied_aspects.push(hold);
    if (fn.is_function(c->engine_context())) call_with_parameters(*c, fn.get(), e, *entry);
  });
}

bool xview::detach_aspect_if_gone(const html::handler_list_v& list, html::element* e, aspect_entry* entry) {
  if (declares(list, *entry)) return false;
  context* c = class_context_of(e);
  if (!c) return false;
  tool::handle<aspect_entry> hold(entry);
  JSContext* ctx = c->engine_context();
  bool gone = false;
  run_reported(*c, [&] {
    hvalue fn = resolve_declared(*c, entry->name, entry->url, missing_aspect_format, false);
    if (fn.is_empty()) {
      gone = true;
      return;
    }
    hvalue detached = hvalue::adopt(JS_GetPropertyStr(ctx, fn.get(), "detached"));
    if (JS_IsException(detached.get())) throw exec_exception();
    if (detached.is_function(ctx)) {
      call_with_parameters(*c, detached.get(), e, *entry);
      gone = true;
    } else {
      gone = JS_ToBool(ctx, detached.get()) > 0;
    }
  });
  return gone;
}

}  // namespace qjs
