// Blending two ARGB colours for transitions: colour channels alone when the alphas agree,
// the alpha alone when the colours agree, otherwise in premultiplied form.
#pragma once

#include "gool/color.h"

namespace gool {

// t is the share of `to`; 0 gives from and 1 gives to. Each channel is truncated and kept
// within a byte.
argb interpolate(argb from, argb to, double t);

}  // namespace gool
