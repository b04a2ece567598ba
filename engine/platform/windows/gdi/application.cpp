// GDI+ start-up and shutdown for the GDI+ application.
#include "platform/windows/gdi/application.h"

#include <gdiplus.h>

namespace gdi {

tool::handle<mswin::application> application::create() {
  // Destroyed, not finally released, when GDI+ does not start: it never served anyone.
  auto* app = new application;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartupOutput output;
  if (Gdiplus::GdiplusStartup(&app->gdiplus_token_, &input, &output) != Gdiplus::Ok) {
    app->gdiplus_token_ = 0;
    delete app;
    return nullptr;
  }
  return tool::handle<mswin::application>(app);
}

application::~application() {
  if (gdiplus_token_) Gdiplus::GdiplusShutdown(gdiplus_token_);
}

}  // namespace gdi
