// The media behaviors' registration and the "video" factory.
#include "html/behaviors/video_registration.h"

#include <iterator>

#include "html/behaviors/ds_video_ctl.h"
#include "html/behaviors/video_coordinator_ctl.h"
#include "html/behaviors/zero_video_ctl.h"
#include "html/dom/element.h"

namespace html::behavior {

namespace {

// Maps behavior names to registration functions, and register_video_factories hands this table and
// the wanted name to the shared row registrar. For "video", each create tries a host-fed control
// first and makes a new ds_video_ctl when that handle comes back empty.
constexpr factory_row video_factory_rows[] = {
    {"video", register_factory_of<video_ctl_factory>},
    {"custom-video", register_factory_of<custom_video_ctl_factory>},
    {"video-coordinator", register_factory_of<video_coordinator_ctl_factory>},
};

}  // namespace

tool::handle<ctl> video_ctl_factory::create(element* e) {
  if (tool::handle<ctl> host_fed = make_host_fed_video(e)) return host_fed;
  return new ds_video_ctl();
}

void register_video_factories(const char* name) {
  register_factory_row({video_factory_rows, std::size(video_factory_rows)}, name);
}

}  // namespace html::behavior
