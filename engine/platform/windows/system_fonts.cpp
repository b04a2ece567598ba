// The fonts of the system's interface, read from its non-client metrics by name: the caption,
// menu and status-bar fonts, and the message-box font for "system" and every other name.
#include <winuser.h>

#include <cstddef>
#include <cstdlib>

#include "gool/resolution_provider.h"
#include "platform/windows/application.h"
#include "tool/os/os_version.h"

namespace mswin {

namespace {

constexpr int vista_code = 0x120;

const LOGFONTW& named_system_font(const NONCLIENTMETRICSW& metrics, tool::wchars name) {
  if (name == tool::wchars(u"system-caption")) return metrics.lfCaptionFont;
  if (name == tool::wchars(u"system-menu")) return metrics.lfMenuFont;
  if (name == tool::wchars(u"system-status")) return metrics.lfStatusFont;
  return metrics.lfMessageFont;
}

}  // namespace

bool application::get_system_font(tool::wchars name, system_font& out) {
  NONCLIENTMETRICSW metrics{};
  // Systems before Vista know the structure without its last field.
  metrics.cbSize = tool::get_os_version() < vista_code ? UINT(offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth))
                                                       : UINT(sizeof(metrics));
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return false;
  const LOGFONTW& font = named_system_font(metrics, name);
  size_t length = 0;
  while (length < LF_FACESIZE && font.lfFaceName[length]) ++length;
  out.family = tool::ustring(tool::wchars(font.lfFaceName, length));
  int dpi_y = gool::default_resolution_provider().get_resolution().y;
  out.size = dpi_y > 0 ? float(std::abs(font.lfHeight)) * 72.0f / float(dpi_y) : 0.0f;
  out.weight = font.lfWeight;
  out.italic = font.lfItalic != 0;
  return true;
}

}  // namespace mswin
