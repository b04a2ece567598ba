// The video control's script class "video": loading, playing, stopping and rewinding, the
// position, the frame size, where the frame is drawn, and the sound's volume and balance.
#include "api/named_passport.h"
#include "html/behaviors/video_ctl.h"
#include "tool/value/value_numbers.h"

namespace html::behavior {

namespace {

// Exposes a video control to scripts. A call arrives with an asset pointer, which video_of casts
// down through ctl to video_ctl with no run-time check, so these members may only run on video
// controls. Getters and methods write their answer into *out, setters read *v, and all of them
// return true, so a load or play that fails reaches the script as the value false and not as a
// failed call. The two tables bind script names to these wrappers, and get_passport builds the
// class record from them.
video_ctl& video_of(trovex::om::iasset* a) { return *static_cast<video_ctl*>(static_cast<ctl*>(a)); }

bool video_load_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  // Without an argument the control is given an empty string; arguments after the first are
  // ignored.
  tool::string text = argc ? tool::value::to_utf8(argv[0]) : tool::string();
  *out = tool::value::make_bool(video_of(a).load_from_script(text.to_slice()));
  return true;
}

bool video_unload_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  video_of(a).unload();
  *out = tool::value();
  return true;
}

bool video_play_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  *out = tool::value::make_bool(video_of(a).play());
  return true;
}

bool video_stop_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  video_of(a).stop();
  *out = tool::value();
  return true;
}

bool video_rewind_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  video_of(a).rewind();
  *out = tool::value();
  return true;
}

// The query is a template argument, so each instantiation is a plain function that the constexpr
// table can name without a wrapper object.
template <bool (video_ctl::*query)() const>
bool video_flag_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_bool((video_of(a).*query)());
  return true;
}

template <double (video_ctl::*query)() const>
bool video_number_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_float((video_of(a).*query)());
  return true;
}

// A value that yields no number is passed on as 0, and the bool from the control's own setter does
// not change the result of the assignment.
template <bool (video_ctl::*change)(double)>
bool video_set_number_member(trovex::om::iasset* a, tool::value* v) {
  (video_of(a).*change)(tool::to_double_or(*v, 0));
  return true;
}

bool video_width_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_int(video_of(a).get_frame_size().width);
  return true;
}

bool video_height_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_int(video_of(a).get_frame_size().height);
  return true;
}

bool video_box_member(trovex::om::iasset* a, tool::value* out) {
  video_ctl& c = video_of(a);
  *out = c.rendering_box(c.view_);
  return true;
}

constexpr trovex::om::named_method video_methods[] = {
    {"load", 1, trovex::om::native<video_load_member>},
    {"unload", 0, trovex::om::native<video_unload_member>},
    {"play", 0, trovex::om::native<video_play_member>},
    {"stop", 0, trovex::om::native<video_stop_member>},
    {"rewind", 0, trovex::om::native<video_rewind_member>},
};
// Rows ending in nullptr have no setter; position, audioVolume and audioBalance are the ones a
// script can assign.
constexpr trovex::om::named_property video_properties[] = {
    {"isPlaying", trovex::om::native<video_flag_member<&video_ctl::is_playing>>, nullptr},
    {"isEnded", trovex::om::native<video_flag_member<&video_ctl::is_ended>>, nullptr},
    {"duration", trovex::om::native<video_number_member<&video_ctl::get_duration>>, nullptr},
    {"position", trovex::om::native<video_number_member<&video_ctl::get_position>>,
     trovex::om::native<video_set_number_member<&video_ctl::set_position>>},
    {"height", trovex::om::native<video_height_member>, nullptr},
    {"width", trovex::om::native<video_width_member>, nullptr},
    {"renderingBox", trovex::om::native<video_box_member>, nullptr},
    {"audioVolume", trovex::om::native<video_number_member<&video_ctl::get_audio_volume>>,
     trovex::om::native<video_set_number_member<&video_ctl::set_audio_volume>>},
    {"audioBalance", trovex::om::native<video_number_member<&video_ctl::get_audio_balance>>,
     trovex::om::native<video_set_number_member<&video_ctl::set_audio_balance>>},
};

}  // namespace

void* video_ctl::get_passport(view*, element*) {
  // One record per thread, built on the first call there and shared by the video controls of that
  // thread, so neither the view nor the element plays a part in it.
  thread_local trovex::om::named_passport record("video", video_methods, video_properties);
  return record.current();
}

}  // namespace html::behavior
