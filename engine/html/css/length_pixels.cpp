// CSS lengths to pixels: at the screen's resolution, in a reference box with a font size, and
// font sizes rewritten into points. Products are taken in 64 bits and every result is kept
// within 32 bits.
#include <algorithm>

#include "gool/resolution_provider.h"
#include "html/css/length.h"
#include "html/view/view.h"
#include "tool/format/saturate.h"

namespace html {

namespace {

// The font sizes of "xx-small" to "xx-large", in hundredths of a point.
constexpr int32_t font_size_table[] = {75, 100, 120, 140, 180, 240, 360};
// Must equal the number of entries in font_size_table, since the font step search and its clamp
// both rely on it.
constexpr int font_size_count = 7;

// value / 1000 rounded up in magnitude.
int32_t whole_units_away_from_zero(int64_t value) {
  // Integer division cuts toward zero, so 999 is added to the magnitude first. 1000 gives 1, 1001
  // gives 2 and -1 gives -1: a length that is not zero never vanishes.
  int64_t q = value >= 0 ? (value + 999) / 1000 : -((-value + 999) / 1000);
  return tool::clamp_int32(q);
}

// Thousandths of a point for the units measured in points; false for the others.
bool to_points(int32_t unit, int64_t value, int64_t& points) {
  // 72 points make an inch, so 1in, stored as 1000, becomes 72000. 2.54cm is 2540 * 7200 / 254 =
  // 72000 as well, and so is 96dip. The output is not written for other units.
  switch (unit) {
    case length::in: points = value * 72; return true;
    case length::cm: points = tool::mul_div_saturated(value, 7200, 254); return true;
    case length::mm: points = tool::mul_div_saturated(value, 7200, 2540); return true;
    case length::pt: points = value; return true;
    case length::pc: points = value * 12; return true;
    case length::dip: points = tool::mul_div_saturated(value, 72, 96); return true;
    default: return false;
  }
}

// 72000 thousandths of a point are one inch: 12pt at 96 dpi is 12000 * 96 / 72000 = 16 pixels.
int32_t points_to_pixels(int64_t points, int dpi) { return tool::mul_div_saturated(points, dpi, 72000); }

gool::resolution_provider& provider_or_default(gool::resolution_provider* p) {
  return p ? *p : gool::default_resolution_provider();
}

// A font size in thousandths of a point: points as they are, CSS pixels and dips at 72/96.
int64_t font_points(const length& font) {
  // Units other than px and dip pass through as if already in points, so the font should have been
  // through resolve_font_size. 16px gives 16000 * 72 / 96 = 12000.
  int64_t v = font.stored();
  return font.unit() == length::px || font.unit() == length::dip ? v * 72 / 96 : v;
}

}  // namespace

bool length::points(int64_t& out) const { return to_points(main_.unit, stored(), out); }

int length::to_screen_pixels() const {
  int64_t v = stored();
  switch (main_.unit) {
    case keyword:
      // These widths are fixed pixel counts here, whereas to_pixels scales the same keywords with
      // the resolution.
      switch (v) {
        case kw_medium: return 2;
        case kw_thin: return 1;
        case kw_thick: return 3;
        default:
          if (v >= kw_xx_small && v <= kw_xx_large) return font_size_table[v - kw_xx_small] * 100;
          if (v >= kw_first_metric && v <= kw_last_metric) return gool::default_resolution_provider().constant_ten();
          return 0;
      }
    case px:
    case number:
    case ppx: return whole_units_away_from_zero(v);
    default: {
      int64_t points = 0;
      // Units that need a font, a box or a viewport end here and give 0.
      if (!to_points(main_.unit, v, points)) return 0;
      return points_to_pixels(points, gool::default_resolution_provider().get_resolution().y);
    }
  }
}

int length::to_pixels(const length& font, gool::size reference, gool::resolution_provider* provider) const {
  gool::resolution_provider& p = provider_or_default(provider);
  int64_t v = stored();
  switch (main_.unit) {
    case em:
    case ex: {
      // An ex counts as half an em, hence the doubled divisor.
      int64_t divisor = main_.unit == em ? 1000 : 2000;
      // With the font in points the product stays in thousandths of a point until the last step:
      // 1.5em of 12pt is 12000 * 1500 / 1000 = 18000, or 24 pixels at 96 dpi.
      if (font.unit() == pt) return points_to_pixels(int64_t(font.stored()) * v / divisor, p.get_resolution().y);
      return tool::clamp_int32(int64_t(font.to_screen_pixels()) * v / divisor);
    }
    case percent:
    // Percentages are stored in thousandths, so the divisor is 100 * 1000: 50% of a width of 200
    // is 200 * 50000 / 100000 = 100.
    case width_percent: return tool::clamp_int32(int64_t(reference.width) * v / 100000);
    case height_percent: return tool::clamp_int32(int64_t(reference.height) * v / 100000);
    case keyword: {
      float dpi = float(p.get_resolution().x);
      switch (v) {
        case kw_medium: return tool::saturate_int32(2 * dpi / 96);
        case kw_thin: return tool::saturate_int32(dpi / 96);
        case kw_thick: return tool::saturate_int32(3 * dpi / 96);
        default: return p.system_metric(int(v));
      }
    }
    case px:
      // On a scaling provider a px is 1/96 inch: 10px at 144 dpi goes through 7500 thousandths of
      // a point to 15 pixels. Otherwise it is one device pixel, rounded up in magnitude.
      if (p.is_scaling()) return points_to_pixels(tool::mul_div_saturated(v, 72, 96), p.get_resolution().y);
      return whole_units_away_from_zero(v);
    case ppx: return whole_units_away_from_zero(v);
    case vw:
    case vh:
    case vmin:
    case vmax: {
      // Viewport units need a provider from the caller; the process default is not asked for its
      // viewport.
      if (!provider) return 0;
      gool::size vp = p.get_viewport_size();
      int64_t side = main_.unit == vw ? vp.width : main_.unit == vh ? vp.height
                     : main_.unit == vmin ? std::min(vp.width, vp.height) : std::max(vp.width, vp.height);
      return tool::clamp_int32(side * v / 100000);
    }
    default: {
      int64_t points = 0;
      if (!to_points(main_.unit, v, points)) return 0;
      return points_to_pixels(points, p.get_resolution().y);
    }
  }
}

int length::resolve_font_size(view* v, const length& parent) {
  gool::resolution_provider& p = v ? v->get_resolution_provider() : gool::default_resolution_provider();
  int64_t value = stored();
  // Read before set_main overwrites this length at the end. The parent should already be resolved,
  // since only px and dip are converted.
  int64_t parent_points = font_points(parent);
  int dpi = p.get_resolution().y;
  int64_t points = 0;
  bool device = false;  // points holds thousandths of device pixels
  switch (main_.unit) {
    case em:
    case rem: points = tool::mul_div_saturated(value, parent_points, 1000); break;
    case ex: points = tool::mul_div_saturated(value, parent_points, 2000); break;
    case percent: points = tool::mul_div_saturated(value, parent_points, 100000); break;
    case flex:
    case undefined:
    case ch: points = parent_points; break;
    case font_step: {
      // Dividing by 100 brings the parent to the scale of the table. The search stops at the first
      // entry not below it, and the step moves from there within the ends of the table. A 12pt
      // parent is 120, index 2; "larger" moves to 140, which is 14pt. A parent of 50pt stops past
      // the end, and "larger" is held at the last entry, 36pt.
      int64_t hundredths = parent_points / 100;
      int index = 0;
      while (index < font_size_count && font_size_table[index] < hundredths) ++index;
      index = std::clamp(index + int(value), 0, font_size_count - 1);
      points = font_size_table[index] * 100;
      break;
    }
    case keyword:
      if (value >= kw_xx_small && value <= kw_xx_large) points = font_size_table[value - kw_xx_small] * 100;
      else if (value == kw_inherit) points = parent.stored();
      else points = int64_t(p.system_metric(int(value))) * 1000, device = true;
      break;
    case px:
      if (p.is_scaling()) points = tool::mul_div_saturated(value, 72, 96);
      else points = value, device = true;
      break;
    case ppx:
    case number: points = value, device = true; break;
    case vw:
    case vh:
    case vmin:
    case vmax: {
      // The result is fixed in points for the viewport of this moment, so the view records that
      // its styles depend on the viewport size.
      if (v) v->uses_viewport_units = true;
      gool::size vp = p.get_viewport_size();
      int64_t side = main_.unit == vw ? vp.width : main_.unit == vh ? vp.height
                     : main_.unit == vmin ? std::min(vp.width, vp.height) : std::max(vp.width, vp.height);
      // Yields thousandths of a device pixel: 5vw in a viewport 800 wide is 5000 * 800 / 100 =
      // 40000, or 40 pixels.
      points = tool::mul_div_saturated(value, side, 100), device = true;
      break;
    }
    // This return and the two plain returns of value below leave the length as it was, so a caller
    // cannot assume the unit is pt afterwards.
    case calc: return 0;
    case width_percent:
    case height_percent: return int(value);
    default:
      if (!to_points(main_.unit, value, points)) return int(value);
      break;
  }
  // Done once for all device cases: 16 pixels at 96 dpi are 16000 * 72 / 96 = 12000, that is 12pt.
  if (device) points = tool::mul_div_saturated(points, 72, dpi);
  // The lower limit is -INT32_MAX because INT32_MIN is the not-set marker.
  int32_t result = int32_t(std::clamp<int64_t>(points, -INT32_MAX, INT32_MAX));
  // set_main clears first, so any bounds on the length are dropped too.
  set_main(pt, result);
  return result;
}

}  // namespace html
