// The application's lifetime and message loop as a host drives them: quit, run, start with an
// argument list, finish, and a standalone script run through the host's resource loader.
#include <windows.h>

#include <memory>

#include "api/global_loader_hook.h"
#include "api/window_entries.h"
#include "platform/windows/application.h"
#include "tool/text/string_convert.h"
#include "xdomjs/runtime/bootstrap_context.h"

namespace engine_api {

namespace {

enum : uint32_t { quit_kind = 0, run_kind = 1, start_kind = 2, finish_kind = 3, script_kind = 4 };

int32_t run_loop() {
  mswin::application* app = mswin::application::instance();
  return app ? app->run_message_loop() : 0;
}

int32_t start_application(uintptr_t count, const char16_t* const* texts) {
  mswin::application* app = mswin::application::instance();
  if (!app) return 0;
  tool::array<tool::ustring> arguments;
  for (uintptr_t i = 0; texts && i < count; ++i) arguments.push(tool::ustring(tool::wchars(texts[i] ? texts[i] : u"")));
  return app->start_with_arguments(arguments.to_slice()) ? 1 : 0;
}

int32_t finish_application() {
  if (mswin::application* app = mswin::application::instance()) app->finish();
  return 0;
}

// The host's loader answers UTF-16 URLs with bytes it keeps.
loader_hook hook_of(trovex_resource_loader loader) {
  if (!loader) return nullptr;
  return [loader](tool::chars url, tool::array<uint8_t>& out) {
    tool::ustring wide = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(url.start), url.length));
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    if (loader(wide.c_str(), &data, &length) && data) out.assign(tool::bytes(data, length));
  };
}

int32_t run_script(const char16_t* url, trovex_resource_loader loader) {
  loader_hook hook = hook_of(loader);
  set_global_loader_hook(hook);
  tool::string target;
  tool::wide_to_ansi(target, tool::wchars(url ? url : u""));
  // The script's own copy of the loader keeps the bytes it read for as long as it needs them.
  auto kept = std::make_shared<tool::array<uint8_t>>();
  qjs::resource_loader read = [hook, kept](tool::chars at) -> tool::bytes {
    kept->clear();
    if (hook) hook(at, *kept);
    return kept->to_slice();
  };
  return qjs::run_standalone_script(target.to_slice(), read);
}

}  // namespace

int32_t application_operation(uint32_t kind, uintptr_t argument, const void* list) {
  switch (kind) {
    case quit_kind:
      PostQuitMessage(int(argument));
      return 0;
    case run_kind: return run_loop();
    case start_kind: return start_application(argument, static_cast<const char16_t* const*>(list));
    case finish_kind: return finish_application();
    case script_kind:
      return run_script(reinterpret_cast<const char16_t*>(argument),
                        reinterpret_cast<trovex_resource_loader>(const_cast<void*>(list)));
    default: return 0;
  }
}

}  // namespace engine_api
