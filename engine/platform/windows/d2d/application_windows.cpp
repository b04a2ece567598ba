// The Direct2D application's windows: frame and dialog windows come with the window classes
// and the message loop; until then none is made.
#include "platform/windows/d2d/application.h"

namespace d2d {

tool::handle<tool::resource> application::create_frame_window(tool::wchars, const gool::rect&) { return nullptr; }

tool::handle<tool::resource> application::create_dialog_window(tool::wchars, const gool::rect&, void*) {
  return nullptr;
}

tool::handle<gool::text_layout> application::create_text_layout(tool::wchars, gool::font*, gool::sizef) {
  return nullptr;
}

}  // namespace d2d
