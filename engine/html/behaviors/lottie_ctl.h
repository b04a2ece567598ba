// The "lottie" behavior: plays a vector animation given as JSON in "src" through rlottie. Idle,
// the element shows the current frame rendered at once; playing, each step shows the frame the
// previous step started rendering on rlottie's threads and starts the next one, so that
// rendering overlaps display. Layers are restyled by key path from PARAM children and scripts.
#pragma once

#include <cstdint>
#include <future>

#include "gool/bitmap.h"
#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/lottie_library.h"
#include "html/paint/animation.h"

namespace html {
class request;
}

namespace html::behavior {

class lottie_ctl;

// The player's steps on the view's clock. The control owns it; the view holds it only while
// it plays, and a released control leaves it stepping nothing.
class lottie_animation : public animation {
public:
  explicit lottie_animation(lottie_ctl* owner) : owner(owner) {}
  tool::chars get_name() const override { return tool::chars("lottieAnimation"); }
  uint32_t start(view* v, element* e, const style*, const style*) override;
  uint32_t step(view* v, element* e, uint32_t now) override;
  void stop(view* v, element* e) override;
  gool::image* get_foreground_image() override;
  lottie_ctl* owner;
};

class lottie_ctl : public ctl {
public:
  // Frame rates, frame counts and render sizes past these are refused or bounded: the JSON is
  // outside input.
  static constexpr uint32_t shortest_step_ms = 16;

  lottie_ctl();
  ~lottie_ctl() override;

  tool::string get_name() const override { return tool::string("lottie"); }
  int get_type() const override { return 39; }
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  void on_size(view* v, element* e) override;
  bool wants_size_notification(view*, element*) override { return true; }
  void on_attribute_changed(view* v, element* e, uint32_t attribute_id) override;
  bool get_intrinsic_width(view* v, element* e, int& out) override;
  bool get_intrinsic_height(view* v, element* e, int& out) override;
  tool::handle<gool::image> get_content_image(view*, element*) override { return shown_frame.ptr(); }
  void* get_passport(view* v, element* e) override;

  // Loads the JSON at the URL (the same URL again does nothing; "" clears the picture); false
  // when the URL is refused.
  bool load(tool::chars url);
  // Shows the frame (taken modulo the frame count) rendered at once.
  bool set_frame(int32_t frame);
  // Takes the animation off the view; false when it was not playing.
  bool stop_playing();
  // Restyles the layers that the key path addresses; false for an unknown property, a value
  // of the wrong kind or no animation.
  bool set_property(tool::wchars key_path, tool::wchars property, const tool::value& value);

  // What scripts call: the range from and to (either may be undefined), the property update
  // with its repaint, and the markers as [name, start, end] items.
  bool play_range(const tool::value& from, const tool::value& to);
  bool update_property(tool::wchars key_path, tool::wchars property, const tool::value& value);
  tool::value markers() const;
  // The frame at a fraction of the animation (clamped to 0 … 1; not a number gives 0).
  int32_t frame_at_position(double position) const;

  // The animation's hooks.
  uint32_t start_playing();
  uint32_t step_playing();
  void on_stopped();

  // Applies loaded JSON; false (nothing changed) when rlottie refuses it or its frame count or
  // rate is unusable.
  bool take_data(tool::bytes json, const tool::string& key);
  void apply_params();
  void compute_render_size();
  // One step of the playing range; false at its end.
  bool advance();
  void wait_for_render();
  void post_loop_event();
  void refresh();
  // Starts playing from the current frame unless it plays already.
  void install();

  view* view_ = nullptr;
  element* element_ = nullptr;
  tool::string src;
  bool loop = false;
  bool autoplay = false;
  float speed = 1.0f;
  bool playing = false;
  bool forward = true;
  int32_t current_frame = 0;
  int32_t frame_count = 0;
  int32_t first_frame = 0, last_frame = 0;
  int32_t frame_ms = 0;
  int32_t duration_ms = 0;
  int32_t render_width = 0, render_height = 0;
  lottie_library::animation_ptr animation;
  // The render of next_frame, on a task of its own.
  std::future<void> pending_render;
  tool::handle<gool::bitmap> shown_frame;
  tool::handle<gool::bitmap> next_frame;
  int32_t native_width = 0, native_height = 0;
  tool::handle<lottie_animation> player;
};

// The render size of a native size in a box: under "cover" (keyword 17) the box grown to the
// aspect, under "contain" (18) shrunk to it, else the native size at the resolution (dpi); the
// area bounded as the image readers bound theirs, keeping the aspect.
gool::size lottie_render_size(gool::size native, gool::size box, int32_t fit_keyword, gool::point dpi);

// The JSON with every image asset that is not embedded (a "p" that is no data: URL) emptied,
// so that rlottie reads no file; the bytes as they are when there is none. False for JSON
// that does not parse.
bool lottie_embedded_only(tool::bytes json, tool::string& out);

class lottie_ctl_factory : public ctl_factory {
public:
  using ctl_factory::ctl_factory;
  tool::handle<ctl> create(element*) override { return new lottie_ctl(); }
};

// The maker of the "lottie" row.
void register_lottie_behavior(const char* name);

}  // namespace html::behavior
