// The Direct2D surface that records: a device context of the source surface's device with a
// command list as its target. Released, it hands the list (and its device) to the recording
// image, which can replay it on surfaces of that device.
#pragma once

#include "platform/windows/d2d/graphics.h"
#include "platform/windows/d2d/recording_image.h"

namespace d2d {

class command_list_graphics : public graphics {
public:
  // Null when the source has no device context or no command list can be made.
  static tool::handle<command_list_graphics> create(graphics* source, recording_image* image);
  void before_final_release() override;

  // The image's previous recording forgotten, or drawn into this one under the identity
  // transform.
  void discard_recording() override;
  void replay_recording() override;

private:
  explicit command_list_graphics(recording_image* image);
  bool start_recording(graphics& source);

  tool::handle<recording_image> image_;
  com::asset<ID2D1CommandList> command_list_;
  com::asset<ID2D1Device> device_;
  com::asset<ID2D1DeviceContext> context_;
  com::asset<ID2D1Image> previous_target_;
};

}  // namespace d2d
