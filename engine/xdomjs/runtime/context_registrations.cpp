// The registration table. The numbers are the rows' places in the full order, so that rows
// added later fall into place between them.
#include "xdomjs/runtime/context_registrations.h"

#include <iterator>

#include "db/script/storage_module.h"
#include "xdomjs/values/angle_class.h"
#include "xdomjs/modules/asset_class.h"
#include "xdomjs/modules/audio_class.h"
#include "xdomjs/modules/bjson_class.h"
#include "xdomjs/modules/clipboard_object.h"
#include "xdomjs/modules/console.h"
#include "xdomjs/modules/debug_module.h"
#include "xdomjs/modules/env_module.h"
#include "xdomjs/dom/css_object.h"
#include "xdomjs/runtime/document_class.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/values/duration_class.h"
#include "xdomjs/dom/element_class.h"
#include "xdomjs/dom/element_style.h"
#include "xdomjs/dom/event_class.h"
#include "xdomjs/values/graphics_class.h"
#include "xdomjs/modules/intl.h"
#include "xdomjs/values/length_class.h"
#include "xdomjs/modules/native_functor.h"
#include "xdomjs/modules/request_class.h"
#include "xdomjs/modules/response_class.h"
#include "xdomjs/modules/navigator.h"
#include "xdomjs/modules/window_members.h"
#include "xdomjs/dom/node_class.h"
#include "xdomjs/modules/path_module.h"
#include "xdomjs/modules/process_module.h"
#include "xdomjs/runtime/reactor_object.h"
#include "xdomjs/runtime/trovex_module.h"
#include "xdomjs/modules/tokenizer_class.h"
#include "xdomjs/uv/sys_module.h"
#include "xdomjs/modules/url_class.h"
#include "xdomjs/modules/url_module.h"
#include "xdomjs/modules/websocket_class.h"
#include "xdomjs/modules/zip_class.h"

namespace qjs {
namespace {

// The engine's big-number intrinsics and operator overloading, with its extensions on.
void add_big_number_intrinsics(JSContext* ctx) {
  JS_AddIntrinsicBigFloat(ctx);
  JS_AddIntrinsicBigDecimal(ctx);
  JS_AddIntrinsicOperators(ctx);
  JS_EnableBignumExt(ctx, 1);
}

void declare_sys_module(JSContext* ctx) { uv::register_sys_module(ctx); }

struct registration {
  int row;
  void (*install)(JSContext*);
  bool standalone;
};

constexpr registration registrations[] = {
    {1, register_intl, true},
    {2, init_node_class, false},
    {3, init_element_class, false},
    {4, register_iterator, true},
    {5, register_node_iterator, false},
    {8, register_element_style, false},
    {10, register_document_class, false},
    {11, register_event, false},
    {12, register_graphics, false},
    {13, register_length_class, true},
    {14, register_angle_class, true},
    {15, register_duration_class, true},
    {16, register_asset, true},
    {17, register_tokenizer, false},
    {18, register_range, false},
    {20, register_console, true},
    {21, register_window, true},
    {22, register_request_class, false},
    {23, register_response_class, false},
    {24, register_websocket_class, false},
    {25, register_trovex_module, true},
    {26, path::register_path_module, true},
    {27, register_url_module, true},
    {28, process::register_process_module, true},
    {29, env::register_env_module, true},
    {30, register_url_class, true},
    {31, register_zip, true},
    {32, debug::register_debug_module, true},
    {33, register_bjson, true},
    {34, register_native_functor, true},
    {35, register_navigator, true},
    {36, register_reactor, true},
    {37, register_css, false},
    {38, register_clipboard, false},
    {39, register_audio_class, false},
    {40, add_big_number_intrinsics, true},
    {41, declare_sys_module, true},
    {42, db::script::register_storage_module, true},
};

constexpr bool rows_ascend() {
  for (size_t i = 1; i < std::size(registrations); ++i)
    if (registrations[i].row <= registrations[i - 1].row) return false;
  return true;
}
static_assert(rows_ascend(), "registrations run in the order of their rows");

}  // namespace

void register_context_classes(JSContext* ctx, context_kind kind) {
  for (const registration& r : registrations)
    if (kind == context_kind::document || r.standalone) r.install(ctx);
}

}  // namespace qjs
