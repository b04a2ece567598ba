// Reads the named font out of SystemParametersInfoW's non-client metrics; the size becomes
// points at the default resolution provider's vertical resolution.
#include "gool/system_font.h"

#include <cstddef>
#include <cstdlib>

#include "gool/resolution_provider.h"
#include "tool/os/os_version.h"
#include "windows.h"

namespace gool {

bool system_font(tool::chars name, system_font_info& out) {
  NONCLIENTMETRICSW metrics = {};
  // Systems before Vista know the structure without the padded border's width.
  metrics.cbSize = tool::get_os_version() >= 0x120 ? sizeof metrics : UINT(offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth));
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return false;
  const LOGFONTW* font = &metrics.lfMessageFont;
  if (name == tool::chars("system-caption")) font = &metrics.lfCaptionFont;
  else if (name == tool::chars("system-menu")) font = &metrics.lfMenuFont;
  else if (name == tool::chars("system-status")) font = &metrics.lfStatusFont;
  out.family = tool::ustring(reinterpret_cast<const char16_t*>(font->lfFaceName));
  int dpi = default_resolution_provider().get_resolution().y;
  out.points = float(std::abs(font->lfHeight)) * 72.f / float(dpi > 0 ? dpi : 96);
  out.weight = int(font->lfWeight);
  out.italic = font->lfItalic != 0;
  return true;
}

}  // namespace gool
