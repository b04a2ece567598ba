// Host-fed video: the "video" control whose frames a host pushes through the destination
// interface (api/trovex_video.h), and "custom-video", which offers that destination whenever
// asked and gives it to scripts. Deliveries come on the host's threads, each inside the frame
// lock; the presenter's step asks the element's handlers for a frame (event 216) and repaints
// what changed.
#pragma once

#include <cstdint>

#include "gool/color_space_converter.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/video_ctl.h"
#include "html/behaviors/video_destination.h"
#include "tool/containers/array.h"

namespace html::behavior {

class zero_video_ctl : public fragmented_video_destination, public video_ctl {
public:
  // Milliseconds between the presenter's steps.
  static constexpr uint32_t step_delay = 8;

  zero_video_ctl() = default;
  ~zero_video_ctl() override;

  // ---- The destination; its count is the control's ----
  int32_t destination_add_ref() override { return add_ref(); }
  int32_t destination_release() override { return release(); }
  trovex::om::passport* destination_class_def() override { return nullptr; }
  bool is_connected() override;
  bool open_stream(int32_t width, int32_t height, int32_t color_space, trovex_video_source* source) override;
  bool close_stream() override;
  bool put_frame(const uint8_t* bytes, uint32_t count) override;
  bool put_frame_strided(const uint8_t* bytes, uint32_t count, int32_t stride) override;
  bool put_frame_lent(const uint8_t* bytes, uint32_t count, int32_t stride, trovex_lent_frame_release release,
                      void* param) override;
  bool put_frame_part(const uint8_t* bytes, uint32_t count, int32_t x, int32_t y, int32_t width,
                      int32_t height) override;
  bool mark_stream_stopped(int32_t reason) override;

  // ---- The video control: playback calls go to the host's source ----
  bool load(const tool::url&) override { return true; }
  void unload() override;
  bool is_loaded() const override { return state_is_true(loaded_state); }
  bool is_ended() const override;
  double get_duration() const override;
  gool::size get_frame_size() const override;
  bool play() override;
  void stop() override;
  bool is_playing() const override { return state_is_true(playing_state); }
  void rewind() override { set_position(0); }
  bool set_position(double seconds) override;
  double get_position() const override;
  bool set_audio_volume(double volume) override;
  double get_audio_volume() const override;
  bool set_audio_balance(double balance) override;
  double get_audio_balance() const override;
  void on_stream_started() override;
  uint32_t step_frame(view* v, element* e) override;
  // The presenter starts on the sinking pass of "videostart" and goes on that of "videostop".
  bool on_event(view* v, element* e, event& evt) override;

  tool::chars get_type_name() const override { return tool::chars("html.behavior.zero_video_ctl"); }

  // Offers event 212 to the element's handlers, then again with the destination as its data;
  // true when the second offer was taken.
  bool offer_destination(view* v, element* e);

  // The stream's format and converter; null while no stream runs.
  int color_space = 0;
  tool::handle<gool::color_space_converter> converter;
  // The host's player, held through its asset part.
  trovex_video_source* host_source = nullptr;
  int loaded_state = state_unknown;
  int playing_state = state_unknown;
  // The frame's change count at the last repaint.
  uint32_t last_counter = 0;
  // Frame pixels written by part deliveries since the stream opened.
  gool::rect dirty_rect;

private:
  using number_query = uint8_t (*)(trovex_video_source*, double*);
  using number_setting = void (*)(trovex_video_source*, double);
  // Runs call(source, its operations) holding the source; false without a source.
  template <class Call>
  bool with_source(Call call) const;
  // The source's number, 0 when it gives none; the setting, true when a source exists.
  double source_number(number_query trovex_video_source_operations::*query) const;
  bool set_source_number(number_setting trovex_video_source_operations::*setting, double value);
  void hold_source(trovex_video_source* source);
  // A delivery's common ending: a coordinator hears of the new frame.
  bool delivered();
  // The block's pixels into part_pixels, converted as a frame of its size would be and
  // premultiplied where the format carries alpha.
  bool convert_part(tool::bytes source, gool::size block);

  tool::handle<gool::color_space_converter> part_converter;
  tool::array<gool::argb> part_pixels;
};

// "custom-video": made whenever the element has a view; event 213 repeats the offer of the
// destination, and its script class gives the destination as "renderingSite".
class custom_video_ctl : public zero_video_ctl {
public:
  static constexpr const char* behavior_name = "custom-video";
  tool::string get_name() const override { return tool::string(behavior_name); }
  trovex::om::passport* destination_class_def() override;
  void* get_passport(view* v, element* e) override;
  bool on_event(view* v, element* e, event& evt) override;
  tool::chars get_type_name() const override { return tool::chars("html.behavior.custom_video_ctl"); }
};

class custom_video_ctl_factory : public ctl_factory {
public:
  using ctl_factory::ctl_factory;
  tool::handle<ctl> create(element* e) override;
};

// The host-fed branch of the "video" factory: a host-fed control when a handler of the
// element's event 212 kept its destination, else null (the element plays through a filter
// graph).
tool::handle<ctl> make_host_fed_video(element* e);

}  // namespace html::behavior
