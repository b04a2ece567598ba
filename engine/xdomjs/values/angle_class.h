// The script class "Angle": an angle kept in radians with the unit the script gave it, which
// only decides how it shows.
#pragma once

#include "quickjs.h"

namespace qjs {

void register_angle_class(JSContext* ctx);

}  // namespace qjs
