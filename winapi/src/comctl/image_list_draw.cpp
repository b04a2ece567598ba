// ImageList_DrawEx and ImageList_GetIconSize over the layer's image lists.
#include "base/last_error.h"
#include "comctl/image_list_object.h"
#include "cursors/draw_picture.h"
#include "cursors/icon_image.h"
#include "winerror.h"

// Draws one picture of an image list and reports the list's icon size, turning the handle into the
// list object first and failing with ERROR_INVALID_PARAMETER when there is no such list or
// picture. The two colours are ignored.
BOOL ImageList_DrawEx(HIMAGELIST handle, int i, HDC hdc, int x, int y, int dx, int dy, COLORREF, COLORREF,
                      UINT style) {
  auto* list = winapi::image_list_object::from(handle);
  const winapi::icon_image* picture = list ? list->picture(i) : nullptr;
  if (!picture) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  auto mode = style & ILD_MASK ? winapi::picture_mode::mask : winapi::picture_mode::blend;
  // A width or height of 0 means the picture's own: dx 0 on a 16-pixel picture draws 16.
  return winapi::draw_picture(hdc, x, y, dx ? dx : picture->width, dy ? dy : picture->height, *picture, mode);
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
  auto* list = winapi::image_list_object::from(handle);
  if (!list || !cx || !cy) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  *cx = *cy = list->icon_size();
  return TRUE;
}
