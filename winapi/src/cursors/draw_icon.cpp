// DrawIconEx: the picture of the animation step, blended (DI_NORMAL), copied (DI_IMAGE) or as
// its mask (DI_MASK). The flicker-free background brush is not used: drawing is off screen.
#include "base/last_error.h"
#include "cursors/draw_picture.h"
#include "cursors/icon_handles.h"
#include "winerror.h"
#include "winuser.h"

BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int width, int height, UINT step, HBRUSH, UINT flags) {
  auto icon = winapi::find_icon(handle);
  if (!icon) return FALSE;
  const winapi::icon_image& p = icon->picture_at_step(step);
  using winapi::picture_mode;
  picture_mode mode = (flags & DI_NORMAL) == DI_NORMAL ? picture_mode::blend
                      : flags & DI_IMAGE              ? picture_mode::copy
                                                      : picture_mode::mask;
  if (!(flags & DI_NORMAL)) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  return winapi::draw_picture(hdc, x, y, width ? width : p.width, height ? height : p.height, p, mode);
}
