// SystemParametersInfoW: the work area of the primary monitor, the non-client metrics at the
// screen's resolution, and the settings tests change (high contrast, screen reader,
// animations); other settings are not kept and fail.
#include <cstddef>
#include <cstring>

#include "base/last_error.h"
#include "gdi/screen.h"
#include "user/monitors.h"
#include "user/nonclient_metrics.h"
#include "user/system_settings.h"
#include "winerror.h"

namespace {

BOOL copy_nonclient_metrics(void* data) {
  // The caller's structure says its size: with or without the padded border's width.
  UINT size;
  std::memcpy(&size, data, sizeof size);
  if (size != sizeof(NONCLIENTMETRICSW) && size != offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth))
    return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  NONCLIENTMETRICSW m = winapi::user::nonclient_metrics(winapi::current_screen_dpi().y);
  m.cbSize = size;
  std::memcpy(data, &m, size);
  return TRUE;
}

}  // namespace

BOOL SystemParametersInfoW(UINT action, UINT, PVOID data, UINT) {
  if (!data) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  switch (action) {
    case SPI_GETWORKAREA:
      *static_cast<RECT*>(data) = winapi::user::current_monitors().front().work;
      return TRUE;
    case SPI_GETNONCLIENTMETRICS:
      return copy_nonclient_metrics(data);
    case SPI_GETHIGHCONTRAST: {
      auto* contrast = static_cast<HIGHCONTRASTW*>(data);
      if (contrast->cbSize != sizeof(HIGHCONTRASTW)) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
      contrast->dwFlags = winapi::user::system_parameter(action);
      contrast->lpszDefaultScheme = nullptr;
      return TRUE;
    }
    case SPI_GETSCREENREADER:
    case SPI_GETMENUANIMATION:
    case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETTOOLTIPANIMATION:
      *static_cast<BOOL*>(data) = winapi::user::system_parameter(action) ? TRUE : FALSE;
      return TRUE;
    default:
      return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  }
}
