// GDI+ start-up and shutdown for the GDI+ application. A start-up that fails is told on the
// debug output with the status GDI+ answered, so that a host can say why it has no back end.
#include "platform/windows/gdi/application.h"

#include <gdiplus.h>

#include <utility>

#include "html/view/debug_printf.h"
#include "platform/windows/gdi/graphics.h"
#include "platform/windows/gdi/path.h"

namespace gdi {

namespace {

const char* status_name(Gdiplus::Status status) {
  switch (status) {
    case Gdiplus::GenericError: return "GenericError";
    case Gdiplus::InvalidParameter: return "InvalidParameter";
    case Gdiplus::OutOfMemory: return "OutOfMemory";
    case Gdiplus::NotImplemented: return "NotImplemented";
    case Gdiplus::GdiplusNotInitialized: return "GdiplusNotInitialized";
    default: return "another failure";
  }
}

}  // namespace

const void* application::type_id() {
  static const char id = 0;
  return &id;
}

tool::handle<mswin::application> application::create() {
  // Destroyed, not finally released, when GDI+ does not start: it never served anyone.
  auto* app = new application;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartupOutput output;
  Gdiplus::Status status = Gdiplus::GdiplusStartup(&app->gdiplus_token_, &input, &output);
  if (status != Gdiplus::Ok) {
    html::debug_printf(html::debug_source::dom, html::debug_severity::error,
                       "the GDI+ back end did not start: GdiplusStartup answered %d (%s)\n", int(status),
                       status_name(status));
    app->gdiplus_token_ = 0;
    delete app;
    return nullptr;
  }
  return tool::handle<mswin::application>(app);
}

tool::handle<gool::path> application::create_path() { return new path; }

tool::handle<gool::graphics> application::create_bitmap_graphics(uint32_t, gool::bitmap* target, uint32_t clear_color) {
  return bitmap_bits_graphics::create(target, clear_color, 0);
}

tool::handle<gool::graphics> application::create_bits_graphics(gool::bitmap* target, uint32_t clear_color) {
  return bitmap_bits_graphics::create(target, clear_color, 0);
}

void application::before_final_release() {
  mswin::application::before_final_release();
  if (gdiplus_token_) Gdiplus::GdiplusShutdown(std::exchange(gdiplus_token_, 0));
}

}  // namespace gdi
