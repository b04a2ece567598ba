// The process's one application: the back-end switches of the command line and the creation
// under the application lock, Direct2D first when the graphics layer asks for it, else GDI+.
// The built-in style sheet is read on the layer's worker meanwhile.
#include <windows.h>

#include <atomic>

#include "html/css/master_style_sheet.h"
#include "platform/windows/application.h"
#include "platform/windows/backend_choice.h"
#include "platform/windows/command_line.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/gdi/application.h"

namespace mswin {

namespace {

// Counted once while it is the instance. Read without the lock once made: text layout asks for
// it for every paragraph.
std::atomic<application*> the_instance{nullptr};

struct backend_switch {
  const char16_t* text;
  int layer;  // 0: the themes switch
};

constexpr backend_switch backend_switches[] = {
    {u"trovex-gfx=gdi", gdi_plus_layer},   {u"trovex-gfx=d2d-warp", d2d_warp_layer},
    {u"trovex-gfx=d2d", d2d_layer},        {u"trovex-gfx=skia", skia_layer},
    {u"trovex-gfx=skia-opengl", skia_opengl_layer}, {u"ux-theming", 0},
};

void apply_backend_switch(tool::wchars arg) {
  for (const backend_switch& s : backend_switches) {
    if (arg != tool::wchars(s.text)) continue;
    if (s.layer)
      set_graphics_layer(s.layer);
    else
      set_uses_platform_themes(false);
    return;
  }
}

tool::handle<application> make_backend() {
  int layer = graphics_layer();
  if (layer == d2d_warp_layer || layer == d2d_layer) {
    if (tool::handle<application> app = d2d::application::create()) return app;
  }
  return gdi::application::create();
}

gool::application* process_application() { return application::instance(); }

DWORD WINAPI read_builtin_style_sheet(LPVOID) {
  html::read_master_document_ahead();
  return 0;
}

// Queued once the application is made, after the system fonts on the same worker: a large
// document's first styling finds the sheet read beside its parse, while a small one's, which
// comes before the worker gets to it, reads the sheet itself. A later application finds the
// sheet read already. Without a worker the first styling reads it, as it does in a program
// that made no application.
void start_reading_builtin_style_sheet() {
  if (html::expect_master_document_ahead()) QueueUserWorkItem(read_builtin_style_sheet, nullptr, WT_EXECUTEDEFAULT);
}

}  // namespace

void application::parse_switches() {
  for_each_command_line_argument([](tool::wchars arg) { apply_backend_switch(arg); });
}

application* application::instance() {
  if (application* made = the_instance.load(std::memory_order_acquire)) return made;
  tool::auto_lock guard(application_lock());
  if (application* made = the_instance.load(std::memory_order_relaxed)) return made;
  parse_switches();
  if (tool::handle<application> app = make_backend()) {
    the_instance.store(app.detach(), std::memory_order_release);
    start_reading_builtin_style_sheet();
    the_instance.load(std::memory_order_relaxed)->start_reading_common_fonts();
  }
  return the_instance.load(std::memory_order_relaxed);
}

void application::release_instance() {
  application* app = nullptr;
  {
    tool::auto_lock guard(application_lock());
    app = the_instance.load(std::memory_order_relaxed);
  }
  if (app) app->release();
}

void application::forget_instance(application* app) {
  if (the_instance.load(std::memory_order_relaxed) == app) the_instance.store(nullptr, std::memory_order_release);
}

void install_application_source() { gool::application::set_source(process_application); }

}  // namespace mswin
