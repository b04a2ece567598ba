// The media behaviors' registration and the "video" factory.
#include "html/behaviors/video_registration.h"

#include <iterator>

#include "html/behaviors/ds_video_ctl.h"
#include "html/behaviors/video_coordinator_ctl.h"
#include "html/dom/element.h"

namespace html::behavior {

namespace {

constexpr factory_row video_factory_rows[] = {
    {"video", register_factory_of<video_ctl_factory>},
    {"video-coordinator", register_factory_of<video_coordinator_ctl_factory>},
};

}  // namespace

tool::handle<ctl> video_ctl_factory::create(element* e) {
  view* v = e ? e->get_document_view() : nullptr;
  if (v) {
    // Host-fed playback: the offer of the destination (event 212) goes here.
  }
  return new ds_video_ctl();
}

void register_video_factories(const char* name) {
  register_factory_row({video_factory_rows, std::size(video_factory_rows)}, name);
}

}  // namespace html::behavior
