// The runner's window: creation, loading, showing and the message loop.
#include "runner/window.h"

#include <string>

#include "runner/resource_loaders.h"

namespace trovex {
namespace {

constexpr uint32_t show_state = 1, shown_normal = 1;
constexpr uint32_t run_loop = 1;

}  // namespace

void receive_wstring(const trovex_wchar* text, uint32_t length, void* param) {
  if (param) static_cast<std::u16string*>(param)->assign(text ? text : u"", text ? length : 0);
}

window::window(uint32_t flags) {
  asset_add_ref();  // the engine window's
  window_ = api().create_window(flags, nullptr, delegate_proc, this, nullptr);
}

void window::discard() {
  asset_release();  // the engine window's
  asset_release();  // the handler's, which deletes it
}

void window::attach_callbacks() {
  if (!window_ || callbacks_attached_) return;
  callbacks_attached_ = true;
  api().set_host_callback(window_, host_callback_proc, this);
  api().window_add_host_handler(window_, event_proc, this, 0xFFFF);
}

bool window::load(const char16_t* url) {
  attach_callbacks();
  return api().load_url(window_, url) != 0;
}

// The document applies a root "window-state" itself when it loads.
bool window::document_places_window() const {
  trovex_handle root = 0;
  if (api().window_root_element(window_, &root) != TROVEX_OK || api().element_add_ref(root) != TROVEX_OK) return false;
  std::u16string state;
  api().element_attribute_value(root, "window-state", receive_wstring, &state);
  api().element_release(root);
  return !state.empty();
}

// A window whose document failed to load has nothing the engine would show: it gets an empty
// document, so that the user sees a window to close rather than a run that never ends.
void window::show() {
  attach_callbacks();
  if (api().window_operation(window_, show_state, shown_normal, 0)) return;
  static const char empty[] = "<html></html>";
  if (api().load_html_bytes(window_, reinterpret_cast<const uint8_t*>(empty), sizeof empty - 1, nullptr))
    api().window_operation(window_, show_state, shown_normal, 0);
}

// A loop that ended with the window still there (the program asked to end from outside) takes
// the window with it, so that the engine ends with nothing of it left.
int32_t window::show_and_run() {
  if (!document_places_window()) show();
  asset_add_ref();  // the object outlives a destruction of its window during the loop
  int32_t code = api().application_operation(run_loop, 0, nullptr);
  if (window_) api().window_operation(window_, show_state, 0, 1);
  asset_release();
  return code;
}

uint32_t window::on_load_data(trovex_load_data& record) { return serve_runner_url(record); }

void window::on_engine_destroyed() {
  window_ = nullptr;
  asset_release();
}

// The runner takes no window message itself.
intptr_t window::delegate_proc(trovex_window, uint32_t, uintptr_t, intptr_t, void*, int32_t*) { return 0; }

}  // namespace trovex
