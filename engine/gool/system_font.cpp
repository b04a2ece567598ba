// Reads the named font out of SystemParametersInfoW's non-client metrics; the size becomes
// points at the default resolution provider's vertical resolution. It is also the body of the
// application's named lookup.
#include "gool/system_font.h"

#include <cstddef>
#include <cstdlib>

#include "gool/resolution_provider.h"
#include "tool/os/os_version.h"
#include "windows.h"

namespace gool {

bool application::get_system_font(tool::wchars name, named_system_font& out) { return read_system_font(name, out); }

bool read_system_font(tool::wchars name, application::named_system_font& out) {
  NONCLIENTMETRICSW metrics = {};
  // Systems before Vista know the structure without the padded border's width.
  metrics.cbSize = tool::get_os_version() >= 0x120 ? sizeof metrics : UINT(offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth));
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return false;
  const LOGFONTW* font = &metrics.lfMessageFont;
  if (name == tool::wchars(u"system-caption")) font = &metrics.lfCaptionFont;
  else if (name == tool::wchars(u"system-menu")) font = &metrics.lfMenuFont;
  else if (name == tool::wchars(u"system-status")) font = &metrics.lfStatusFont;
  out.family = tool::ustring(reinterpret_cast<const char16_t*>(font->lfFaceName));
  int dpi = default_resolution_provider().get_resolution().y;
  out.points = float(std::abs(font->lfHeight)) * 72.f / float(dpi > 0 ? dpi : 96);
  out.weight = int(font->lfWeight);
  out.italic = font->lfItalic != 0;
  return true;
}

}  // namespace gool
