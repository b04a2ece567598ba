// One frame of a transition effect: the two snapshots blended, or placed by one of sixteen
// slide, slide-over, remove and scroll renderers inside the effect's area.
#include <algorithm>

#include "gool/graphics.h"
#include "gool/paint_guards.h"
#include "html/dom/element.h"
#include "html/paint/effect_animator.h"
#include "html/style/style.h"

namespace html {

namespace {

// Kinds 3 to 18 in rows of four directions: top, bottom, left, right.
enum effect_family : int { family_slide = 0, family_slide_over = 1, family_remove = 2, family_scroll = 3 };

// Where a moving picture goes per unit of travel in the direction.
gool::pointf effect_heading(int direction, float w, float h) {
  switch (direction) {
    case 0: return {0, h};
    case 1: return {0, -h};
    case 2: return {w, 0};
    default: return {-w, 0};
  }
}

gool::pointf effect_at(gool::point p, gool::pointf heading, float amount) {
  return {float(p.x) + heading.x * amount, float(p.y) + heading.y * amount};
}

}  // namespace

bool effect_animator::render_transition_effect(view*, gool::graphics* gx, element* e, gool::point origin, int which_pass) {
  // Subtracting before the signed cast keeps the end test right when the 32-bit time wraps past
  // zero.
  if (which_pass != pass || !before || !after || !effect || int32_t(current_time - end_time) >= 0) return false;
  uint32_t span = end_time - start_time;
  uint32_t t = current_time - start_time;
  bool back = state == backward || state == leaving_back;
  // Running back mirrors the time, so the same curve is retraced: 50 into a span of 200 is drawn
  // as 150.
  if (back) t = span - t;
  const style* expected = (back ? old_style : new_style).ptr();
  const style* shown = e->computed_style.ptr();
  // An equal style held in another object still counts, so replacing the style object alone does
  // not stop the effect from drawing.
  if (!expected || !shown || (shown != expected && !style::equals(*shown, *expected))) return false;
  float f = easing.at(span ? float(t) / float(span) : 1.0f);
  // An easing may leave the range 0 to 1, so the alpha is clamped before the cast, while f keeps
  // the overshoot for positions.
  uint8_t a = uint8_t(std::clamp(f, 0.0f, 1.0f) * 255);
  float r = 1 - f;
  gool::point p{origin.x + area.left, origin.y + area.top};
  int code = effect->effect_code;
  if (code == 1 || code == 2) {
    gx->draw_image_at_int(before.ptr(), p, code == 1 ? uint8_t(255 - a) : 255);
    gx->draw_image_at_int(after.ptr(), p, a);
    return true;
  }
  if (code < 3 || code > 18) return false;
  // Code 8 gives family 1 (slide over) and direction 1 (bottom).
  int family = (code - 3) / 4;
  int direction = (code - 3) % 4;
  // Flipping the lowest bit swaps top with bottom and left with right, which relies on their order
  // in each row.
  if (state == leaving || state == leaving_back) direction ^= 1;
  gool::pointf heading = effect_heading(direction, float(area.width()), float(area.height()));
  gool::clip_guard clip(gx, {p.x, p.y, p.x + area.width(), p.y + area.height()}, true, 255);
  switch (family) {
    case family_slide:
    case family_slide_over:
      gx->draw_image_at_int(before.ptr(), p, family == family_slide ? uint8_t(r * 255) : 255);
      gx->draw_image_at(after.ptr(), effect_at(p, heading, r));
      break;
    case family_remove:
      gx->draw_image_at_int(after.ptr(), p, 255);
      gx->draw_image_at(before.ptr(), effect_at(p, heading, -f));
      break;
    default:
      // Both pictures share one heading and stay a full area apart: with h = 100, f = 0.25 and
      // direction 0, the old one is at -25 and the new one at 75.
      gx->draw_image_at(before.ptr(), effect_at(p, heading, -f));
      gx->draw_image_at(after.ptr(), effect_at(p, heading, r));
      break;
  }
  return true;
}

}  // namespace html
