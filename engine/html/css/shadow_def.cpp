// Shadow lists compared for blending, and corner radii fitted to their box. Radius sums are
// taken in 64 bits, so that radii from outside input cannot overflow.
#include "html/css/shadow_def.h"

#include <algorithm>

#include "html/css/shared_value.h"
#include "tool/format/saturate.h"

namespace html {

namespace {

// 255 and -1 both mean "not inset".
int32_t shadow_kind(int32_t k) { return k == 255 || k == -1 ? 0 : k; }

}  // namespace

shadow_def* shadow_def::none() { return shared_value_instance<shadow_def>(); }

bool shadow_def::is_compatible(const shadow_def& other) const {
  const shadow_def* a = this;
  const shadow_def* b = &other;
  for (;;) {
    if (shadow_kind(a->kind) != shadow_kind(b->kind)) return false;
    if (!a->next || !b->next) return !a->next && !b->next;
    a = a->next.ptr();
    b = b->next.ptr();
  }
}

void fit_corner_radii(gool::size box, corner_radius& tl, corner_radius& tr, corner_radius& br, corner_radius& bl) {
  float f = 1;
  auto fit = [&](int64_t side, int64_t a, int64_t b) {
    int64_t sum = a + b;
    if (sum != 0) f = std::min(f, float(side) / float(sum));
  };
  fit(box.width, tl.x, tr.x);
  fit(box.width, br.x, bl.x);
  fit(box.height, tl.y, bl.y);
  fit(box.height, tr.y, br.y);
  if (!(f < 1)) return;
  for (corner_radius* r : {&tl, &tr, &br, &bl}) {
    r->x = tool::saturate_int32(float(r->x) * f);
    r->y = tool::saturate_int32(float(r->y) * f);
  }
}

}  // namespace html
