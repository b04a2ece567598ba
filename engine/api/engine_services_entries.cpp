// Process-wide services a host reaches without a window: the master style sheet, the graphics
// layer in use, a screen's resolution, and native objects published as globals of the calling
// thread's script contexts (under their class name).
#include "api/entry_frame.h"
#include "api/iasset.h"
#include "api/passport.h"
#include "api/window_entries.h"
#include "gool/resolution_provider.h"
#include "html/css/master_style_sheet.h"
#include "platform/windows/backend_choice.h"
#include "tool/value/value.h"
#include "xdomjs/runtime/runtime.h"

namespace engine_api {

namespace {

int32_t load_master(const uint8_t* css, uint32_t length, bool append) {
  if (!css || length == 0) return 0;
  html::load_master_styles(tool::bytes(css, length), append);
  return 1;
}

trovex::om::iasset* asset_of(trovex_asset* a) { return reinterpret_cast<trovex::om::iasset*>(a); }

// The atom of the asset's class name; 0 without a class definition.
uint64_t class_name_of(trovex_asset* a) {
  trovex::om::passport* p = a ? asset_of(a)->asset_class_def() : nullptr;
  return p ? p->name : 0;
}

}  // namespace

int32_t replace_master_styles(const uint8_t* css, uint32_t length) { return load_master(css, length, false); }
int32_t extend_master_styles(const uint8_t* css, uint32_t length) { return load_master(css, length, true); }

void get_screen_resolution(trovex_window window, int32_t* x, int32_t* y) {
  if (!x || !y) return;
  tool::handle<html::view> v = resolve_window(window);
  gool::point ppi = v ? v->get_resolution() : gool::default_resolution_provider().get_resolution();
  *x = ppi.x;
  *y = ppi.y;
}

int32_t graphics_capability_level(int32_t* out) {
  if (!out) return 0;
  int layer = mswin::graphics_layer();
  *out = layer == 2 || layer == 3 ? layer : 1;
  return 1;
}

int32_t publish_global_object(trovex_asset* asset) {
  uint64_t name = class_name_of(asset);
  if (!name) return 0;
  qjs::runtime::current().globals.set(name, tool::value::make_asset(asset_of(asset)));
  return 1;
}

int32_t withdraw_global_object(trovex_asset* asset) {
  uint64_t name = class_name_of(asset);
  return name && qjs::runtime::current().globals.remove(name) ? 1 : 0;
}

}  // namespace engine_api
