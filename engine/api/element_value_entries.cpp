// An element's control kind, its value and its script object, and the asset a behavior of the
// element publishes, on the element's view's thread. The first four test their pointers before
// the handle and count an element without a view as an invalid handle.
#include "api/element_event_entries.h"

#include "api/entry_frame.h"
#include "api/passport.h"
#include "api/value_entries.h"
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/script_proxy.h"

namespace engine_api {

namespace {

// Object values that stand for a script object carry these units.
constexpr uint32_t script_object_units = 1;

// An entry whose work fills a value for the host's out record.
template <class F>
int32_t value_out_entry(trovex_handle element, trovex_value* out, F&& work) {
  if (!out) return invalid_argument;
  tool::value result;
  int32_t answer = element_view_entry(element, &result, true, arguments_test::first, invalid_handle,
                                      [w = std::forward<F>(work)](html::element* e, html::view* v, tool::value& r) mutable {
                                        return w(e, v, r);
                                      });
  store_value(out, std::move(result));
  return answer;
}

tool::value script_object_of(qjs::context& c, html::element* e) {
  JSContext* ctx = c.engine_context();
  qjs::hvalue object = qjs::hvalue::adopt(qjs::element_to_js(ctx, e));
  if (!JS_IsObject(object.get())) return {};
  return tool::value::make_object(new qjs::script_proxy(ctx, object.get()), script_object_units);
}

}  // namespace

int32_t element_control_kind(trovex_handle element, uint32_t* out) {
  return element_view_entry(element, out, true, arguments_test::first, invalid_handle,
                            [](html::element* e, html::view* v, uint32_t& kind) {
                              kind = uint32_t(e->get_control_kind_styled(v));
                              return int32_t(ok);
                            });
}

int32_t element_read_value(trovex_handle element, trovex_value* out) {
  return value_out_entry(element, out, [](html::element* e, html::view* v, tool::value& r) {
    v->get_element_value(e, r);
    return int32_t(ok);
  });
}

int32_t element_write_value(trovex_handle element, const trovex_value* value) {
  return element_view_entry(element, value != nullptr, arguments_test::first, invalid_handle,
                            [given = value ? as_value(value) : tool::value()](html::element* e, html::view* v) {
                              v->set_element_value(e, given);
                              return int32_t(ok);
                            });
}

// The creation flag is not read: the object is made whenever it is missing.
int32_t element_script_object(trovex_handle element, trovex_value* out, int32_t) {
  return value_out_entry(element, out, [](html::element* e, html::view*, tool::value& r) {
    html::document* d = e->get_owner_document();
    if (!d) return int32_t(invalid_handle);
    qjs::context* c = qjs::context_of(d);
    if (!c) return int32_t(failed);
    r = script_object_of(*c, e);
    return int32_t(ok);
  });
}

// The asset comes with a reference for the caller, as the table's other objects do: a behavior
// may be detached, and its asset freed, as soon as the work returns. The work's value holds the
// asset until the caller takes it, so work whose caller gave up the wait keeps nothing.
int32_t element_behavior_object(trovex_handle element, uint64_t class_name, trovex_asset** out) {
  if (out) *out = nullptr;
  tool::value found;
  int32_t answer = element_view_entry(element, &found, out != nullptr, arguments_test::after_handle, not_shown,
                                      [class_name](html::element* e, html::view* v, tool::value& asset) {
                                        html::visit_behaviors(e->behaviors, [&](html::ctl* c) {
                                          auto* p = static_cast<const trovex::om::passport*>(c->get_passport(v, e));
                                          if (!p || p->name != class_name) return false;
                                          auto* a = static_cast<trovex::om::iasset*>(c->get_asset(v, e));
                                          if (a) asset = tool::value::make_asset(a);
                                          return true;
                                        });
                                        return asset.is_undefined() ? int32_t(failed) : int32_t(ok);
                                      });
  if (answer != ok || !out) return answer;
  trovex::om::iasset* asset = found.get_asset();
  asset->asset_add_ref();
  *out = reinterpret_cast<trovex_asset*>(asset);
  return answer;
}

}  // namespace engine_api
