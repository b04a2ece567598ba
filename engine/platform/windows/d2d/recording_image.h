// The image a command-list surface records into: its size, and the command list it recorded
// with the device that recorded it. It has no pixels of its own; drawn on a surface of that
// device, it replays the list there.
#pragma once

#include <d2d1_1.h>

#include "gool/image.h"
#include "tool/os/com_asset.h"

namespace d2d {

class recording_image : public gool::image {
public:
  explicit recording_image(gool::size dimensions) : dimensions_(dimensions) {}

  gool::size get_size() const override { return dimensions_; }
  bool is_vector() const override { return true; }
  tool::handle<gool::bitmap> render_to_bitmap(const void*, gool::size) override { return nullptr; }
  // Replays the recording with its corner at the destination's, scaled from the image's size
  // to the destination's; nothing on a surface of another device.
  void draw(gool::graphics* gx, gool::rectf dst, gool::rect src, uint8_t opacity) override;

  com::asset<ID2D1CommandList> command_list;
  com::asset<ID2D1Device> device;

private:
  gool::size dimensions_;
};

}  // namespace d2d
