// The element's script flags follow its script object: each hook flag is the truthiness of the
// property that names the hook, so that the native side calls script only where a hook exists.
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/script_word.h"
#include "xdomjs/runtime/xview.h"

namespace qjs {
namespace {

// The second name is read only when the first is falsy.
struct flag_row {
  uint16_t flag;
  const char* name;
  const char* other_name;
};

constexpr flag_row flag_rows[] = {
    {html::script_flag::size_handler, "onsizechange", "onSizeChange"},
    {html::script_flag::size_changing_handler, "onsizechanging", nullptr},
    {html::script_flag::visibility_handler, "onvisibilitychange", "onVisibilityChange"},
    {html::script_flag::content_handler, "oncontentchange", "onContentChange"},
    {html::script_flag::paint_background, "paintBackground", nullptr},
    {html::script_flag::paint_content, "paintContent", nullptr},
    {html::script_flag::paint_foreground, "paintForeground", nullptr},
    {html::script_flag::paint_outline, "paintOutline", nullptr},
    {html::script_flag::point_inside, "isPointInside", nullptr},
};

constexpr uint16_t hook_flags = [] {
  uint16_t all = 0;
  for (const flag_row& row : flag_rows) all |= row.flag;
  return all;
}();

// Getters of the script class run; one that throws is reported and counts as falsy.
bool property_truthy(context& c, JSValueConst obj, const char* name) {
  JSContext* ctx = c.engine_context();
  hvalue v = hvalue::adopt(JS_GetPropertyStr(ctx, obj, name));
  if (JS_IsException(v.get())) {
    c.report_exception();
    return false;
  }
  return JS_ToBool(ctx, v.get()) > 0;
}

}  // namespace

void xview::update_script_flags(context& c, html::element* e) {
  uint16_t flags = 0;
  hvalue obj = hvalue::adopt(stored_object(c.engine_context(), e->script()));
  if (obj.is_object())
    for (const flag_row& row : flag_rows)
      if (property_truthy(c, obj.get(), row.name) || (row.other_name && property_truthy(c, obj.get(), row.other_name)))
        flags |= row.flag;
  e->script_flags = uint16_t((e->script_flags & ~hook_flags) | flags);
}

}  // namespace qjs
