// Recording starts at construction (BeginDraw on the command list) and ends at the final
// release, which closes the list before the image takes it, so that the image only ever holds
// a finished recording.
#include "platform/windows/d2d/command_list_graphics.h"

namespace d2d {

command_list_graphics::command_list_graphics(recording_image* image) : graphics(true), image_(image) {
  gool::size size = image->get_size();
  clip_box = {0, 0, size.width, size.height};
}

// When recording cannot start, the new surface is dropped without a command list, so its release
// leaves the image's earlier recording in place.
tool::handle<command_list_graphics> command_list_graphics::create(graphics* source, recording_image* image) {
  if (!source || !image) return nullptr;
  tool::handle<command_list_graphics> g(new command_list_graphics(image));
  if (!g->start_recording(*source)) return nullptr;
  return g;
}

// Makes a separate context on the source's own device, because a command list can only be drawn on
// the device that created it. The list is made last, so command_list_ is set only if every step
// worked.
bool command_list_graphics::start_recording(graphics& source) {
  com::asset<ID2D1DeviceContext> source_context;
  if (!source.target() || FAILED(source.target()->QueryInterface(IID_ID2D1DeviceContext, source_context.target_void())))
    return false;
  source_context->GetDevice(device_.target());
  if (!device_ || FAILED(device_->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, context_.target())) ||
      FAILED(context_->CreateCommandList(command_list_.target())))
    return false;
  set_target(context_.ptr());
  context_->GetTarget(previous_target_.target());
  context_->SetTarget(command_list_.ptr());
  context_->BeginDraw();
  return true;
}

// Until this surface is released the image still holds its previous list, so that one is drawn,
// not the one being recorded. The identity transform puts it back where it was recorded, and the
// caller's transform is restored afterwards.
void command_list_graphics::replay_recording() {
  if (!context_ || !image_->command_list) return;
  D2D1_MATRIX_3X2_F saved, identity{1, 0, 0, 1, 0, 0};
  context_->GetTransform(&saved);
  context_->SetTransform(&identity);
  context_->DrawImage(image_->command_list.ptr(), nullptr, nullptr, D2D1_INTERPOLATION_MODE_LINEAR,
                      D2D1_COMPOSITE_MODE_SOURCE_OVER);
  context_->SetTransform(&saved);
}

void command_list_graphics::discard_recording() { image_->command_list.release(); }

// The order matters: drawing ends, the list is detached from the context, then closed, since
// Direct2D draws only closed lists. The image is let go last because the steps before write to it.
void command_list_graphics::before_final_release() {
  if (command_list_) {
    unwind_all();
    context_->EndDraw();
    context_->SetTarget(previous_target_.ptr());
    command_list_->Close();
    image_->command_list = command_list_;
    image_->device = device_;
  }
  command_list_.release();
  device_.release();
  previous_target_.release();
  context_.release();
  graphics::before_final_release();
  image_ = nullptr;
}

}  // namespace d2d
