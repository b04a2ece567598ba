// The "video" behavior's base: the current frame, the lock that guards it, the playback events,
// the script class "video" and the legacy calls by name, and the discovery of a coordinator.
// Frames arrive from other threads, pushed by a host (zero_video_ctl) or decoded by a filter
// graph (ds_video_ctl); the base draws nothing itself: the frame is the element's foreground
// image, painted inside the lock.
#pragma once

#include <cstdint>

#include "gool/bitmap.h"
#include "html/behaviors/ctl.h"
#include "html/paint/animation.h"
#include "tool/lock.h"
#include "tool/url/url.h"
#include "tool/weak.h"

namespace html::behavior {

class video_ctl;

// The video's frame presenter on the view's clock. The control owns it (a control and an
// animation are counted objects of their own); while it runs, the element's foreground image
// is the current frame.
class video_presenter : public animation {
public:
  explicit video_presenter(video_ctl* owner) : owner(owner) {}
  tool::chars get_name() const override { return tool::chars("video"); }
  // One step at once; its delay.
  uint32_t start(view* v, element* e, const style*, const style*) override;
  uint32_t step(view* v, element* e, uint32_t now) override;
  gool::image* get_foreground_image() override;
  // Cleared by the control's destructor, so that a view still holding the presenter steps
  // nothing.
  video_ctl* owner;
};

class video_ctl : public ctl {
public:
  // Behavior event codes.
  static constexpr int video_ready_event = 209;
  static constexpr int video_start_event = 210;
  static constexpr int video_stop_event = 211;
  static constexpr int destination_offer_event = 212;
  static constexpr int repeat_offer_event = 213;
  static constexpr int video_coordinate_event = 214;
  static constexpr int video_frame_ready_event = 215;
  static constexpr int frame_request_event = 216;
  // The event groups a video hears: behavior events and arriving data.
  static constexpr uint32_t video_subscriptions = 0x180;
  // The tri-state of loaded and playing: not yet known.
  static constexpr int state_unknown = 255;

  video_ctl();
  ~video_ctl() override;

  // ---- html::ctl ----
  tool::string get_name() const override { return tool::string("video"); }
  int get_type() const override { return 39; }
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  bool call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                           tool::value& out) override;
  tool::handle<gool::image> get_content_image(view*, element*) override;
  // The element's replaced size: the frame's, once its format is known.
  bool get_intrinsic_width(view* v, element* e, int& out) override;
  bool get_intrinsic_height(view* v, element* e, int& out) override;
  bool draw_content(view* v, gool::graphics* gx, element* e, gool::point at) override;
  bool draw_foreground(view* v, gool::graphics* gx, element* e, gool::point at) override;
  void* get_passport(view* v, element* e) override;
  // Coordinator discovery on the sinking pass of "videostart"; never consumes the event.
  bool on_event(view* v, element* e, event& evt) override;

  // ---- What each way of playing supplies ----
  virtual bool load(const tool::url& source) = 0;
  virtual void unload() = 0;
  virtual bool is_loaded() const = 0;
  // The stream has reached its end, or there is none.
  virtual bool is_ended() const = 0;
  // Seconds.
  virtual double get_duration() const = 0;
  // (0, 0) while no frame format is set.
  virtual gool::size get_frame_size() const = 0;
  virtual bool play() = 0;
  virtual void stop() = 0;
  virtual bool is_playing() const = 0;
  virtual void rewind() = 0;
  virtual bool set_position(double seconds) = 0;
  virtual double get_position() const = 0;
  virtual bool set_audio_volume(double volume) = 0;
  virtual double get_audio_volume() const = 0;
  virtual bool set_audio_balance(double balance) = 0;
  virtual double get_audio_balance() const = 0;
  virtual void on_stream_started() {}
  // The presenter's step: milliseconds to the next one, 0 when finished.
  virtual uint32_t step_frame(view* v, element* e) = 0;

  // ---- For the subclasses ----
  // "videostart" and "videostop" (reason 1 at the stream's end) posted to the element while
  // attached.
  void notify_stream_started();
  void notify_stream_stopped(int reason);
  // "videoframeready" posted to the live coordinator's element; false when there is none.
  bool notify_frame_ready(view* v);
  bool has_coordinator() const { return bool(coordinator); }
  // The element's foreground image box in view coordinates as [x, y, width, height]; an
  // empty array without a view.
  tool::value rendering_box(view* v) const;
  // The text resolved against the element's document, then loaded.
  bool load_from_script(tool::chars text);
  // Starts or removes the presenter, unless a live coordinator presents the frames.
  void start_presenting();
  void stop_presenting();
  // Whether a tri-state reads true: neither unknown nor 0.
  static bool state_is_true(int state) { return state != state_unknown && state != 0; }

  view* view_ = nullptr;
  element* element_ = nullptr;
  tool::url source_url;
  bool attached = false;
  // Guards frame, the subclasses' converter and host source, and every painting by this
  // control.
  tool::mutex frame_lock;
  tool::weak_handle<element> coordinator;
  // The current frame; its generation counts the frames written into it.
  tool::handle<gool::bitmap> frame;
  tool::handle<video_presenter> presenter;
};

}  // namespace html::behavior
