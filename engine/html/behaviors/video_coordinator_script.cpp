// The coordinator's script class "videoCoordinator": its rate as "FPS".
#include <algorithm>
#include <cfloat>

#include "api/named_passport.h"
#include "html/behaviors/video_coordinator_ctl.h"
#include "tool/value/value_numbers.h"

namespace html::behavior {

namespace {

video_coordinator_ctl& coordinator_of(trovex::om::iasset* a) {
  return *static_cast<video_coordinator_ctl*>(static_cast<ctl*>(a));
}

bool fps_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_float(1000.0f / float(coordinator_of(a).period_ms));
  return true;
}

bool set_fps_member(trovex::om::iasset* a, tool::value* v) {
  // Narrowed to single precision; a number past its range saturates rather than overflowing.
  float fps = float(std::clamp(tool::to_double_or(*v, 0), -double(FLT_MAX), double(FLT_MAX)));
  coordinator_of(a).period_ms = video_coordinator_ctl::period_of(fps);
  return true;
}

constexpr trovex::om::named_property coordinator_properties[] = {
    {"FPS", trovex::om::native<fps_member>, trovex::om::native<set_fps_member>},
};

}  // namespace

void* video_coordinator_ctl::get_passport(view*, element*) {
  thread_local trovex::om::named_passport record("videoCoordinator", {}, coordinator_properties);
  return record.current();
}

}  // namespace html::behavior
