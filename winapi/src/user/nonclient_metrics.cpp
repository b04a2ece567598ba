// The non-client metrics, made from the system metrics at the resolution and the sans
// family fontconfig matches, and kept per resolution.
#include "user/nonclient_metrics.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "dwrite/system_fonts.h"

namespace winapi::user {
namespace {

// SystemParametersInfoW copies this structure byte for byte into the caller's memory and compares
// cbSize with its size, so a drift in layout has to stop the build.
static_assert(sizeof(NONCLIENTMETRICSW) == 504, "NONCLIENTMETRICSW has Windows' layout");
static_assert(sizeof(LOGFONTW) == 92, "LOGFONTW has Windows' layout");

constexpr int font_points = 9;

// Guards both made_metrics and set_metrics.
std::mutex metrics_lock;
std::map<int, NONCLIENTMETRICSW> made_metrics;
std::optional<NONCLIENTMETRICSW> set_metrics;

LOGFONTW interface_font(const std::u16string& family, int dpi) {
  LOGFONTW f{};
  // A negative height asks for the character height, not the cell height. Adding 36 rounds the
  // division by 72 to nearest: at 96 dpi (864 + 36) / 72 gives 12, so lfHeight is -12.
  f.lfHeight = -((font_points * dpi + 36) / 72);
  f.lfWeight = FW_NORMAL;
  f.lfCharSet = DEFAULT_CHARSET;
  f.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  // Copies at most LF_FACESIZE - 1 units, so the zeroed last one still ends a long name.
  std::copy_n(family.begin(), std::min<size_t>(family.size(), LF_FACESIZE - 1), f.lfFaceName);
  return f;
}

NONCLIENTMETRICSW make_metrics(int dpi) {
  NONCLIENTMETRICSW m{};
  m.cbSize = sizeof m;
  auto size = [dpi](int index) { return GetSystemMetricsForDpi(index, UINT(dpi)); };
  // The caption and menu sizes are the bars' heights without their one-pixel border.
  m.iBorderWidth = size(SM_CXBORDER);
  m.iScrollWidth = size(SM_CXVSCROLL);
  m.iScrollHeight = size(SM_CYHSCROLL);
  m.iCaptionWidth = size(SM_CXSIZE);
  m.iCaptionHeight = size(SM_CYSIZE);
  // At 96 dpi this is 23 - 1 = 22.
  m.iSmCaptionWidth = m.iSmCaptionHeight = size(SM_CYSMCAPTION) - size(SM_CYBORDER);
  m.iMenuWidth = m.iMenuHeight = size(SM_CYMENU) - size(SM_CYBORDER);
  m.iPaddedBorderWidth = size(SM_CXPADDEDBORDER);
  LOGFONTW font = interface_font(dwrite::sans_family(), dpi);
  m.lfCaptionFont = m.lfSmCaptionFont = m.lfMenuFont = m.lfStatusFont = m.lfMessageFont = font;
  return m;
}

}  // namespace

NONCLIENTMETRICSW nonclient_metrics(int dpi) {
  if (dpi <= 0) dpi = 96;
  // Held through make_metrics, which takes the settings store's lock by way of
  // GetSystemMetricsForDpi; code holding that lock must therefore not call in here.
  std::lock_guard<std::mutex> guard(metrics_lock);
  if (set_metrics) return *set_metrics;
  auto it = made_metrics.find(dpi);
  if (it == made_metrics.end()) it = made_metrics.emplace(dpi, make_metrics(dpi)).first;
  return it->second;
}

void set_nonclient_metrics(const NONCLIENTMETRICSW* metrics) {
  std::lock_guard<std::mutex> guard(metrics_lock);
  if (metrics) set_metrics = *metrics;
  else set_metrics.reset();
}

}  // namespace winapi::user
