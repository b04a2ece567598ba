// The style words of a window type: the one place they are chosen for windows that scripts and
// dialogs make.
#include "html/view/window_params.h"

#include <winuser.h>

namespace html {

namespace {

struct kind_styles {
  uint16_t kind;
  uint32_t style;
  uint32_t ex_style;
};

constexpr kind_styles styles_of_kinds[] = {
    {2, WS_POPUP, WS_EX_TOPMOST},
    {3, WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE},
    {4, WS_CHILD, WS_EX_CLIENTEDGE},
    {5, WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE},
    {6, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE},
};

}  // namespace

void window_params::set_kind(uint16_t type) {
  kind = type;
  for (const kind_styles& k : styles_of_kinds) {
    if (k.kind != type) continue;
    style = k.style;
    ex_style = k.ex_style;
  }
}

}  // namespace html
