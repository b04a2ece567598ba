// The media behaviors by name: "video", whose factory picks host-fed or filter-graph playback
// each time it makes a control, "custom-video" and "video-coordinator".
#pragma once

#include "html/behaviors/ctl_factory.h"

namespace html::behavior {

class video_ctl_factory : public ctl_factory {
public:
  using ctl_factory::ctl_factory;
  tool::handle<ctl> create(element* e) override;
};

// The maker of the media rows of the built-in behaviors.
void register_video_factories(const char* name);

}  // namespace html::behavior
