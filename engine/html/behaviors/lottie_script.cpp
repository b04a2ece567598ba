// The Lottie player's script class "lottie": loading, playing a range, seeking by frame or
// position, speed, direction and looping, the markers and the layer overrides.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "api/named_passport.h"
#include "html/behaviors/lottie_ctl.h"
#include "html/dom/element.h"
#include "html/view/view.h"
#include "tool/value/value_numbers.h"

namespace html::behavior {

namespace {

// The cast goes through ctl, the base that carries the iasset, so that the pointer is adjusted
// correctly. Nothing checks the type: this is only for members reached through the lottie
// passport.
lottie_ctl& player_of(trovex::om::iasset* a) { return *static_cast<lottie_ctl*>(static_cast<ctl*>(a)); }

// A missing argument reads as a default-built value. That value is static, so the returned
// reference stays valid after the call.
const tool::value& argument(uintptr_t argc, const tool::value* argv, uintptr_t i) {
  static const tool::value none;
  return i < argc ? argv[i] : none;
}

bool is_integer(const tool::value& v) { return v.type() == tool::value::t_int || v.type() == tool::value::t_int64; }

// A script's number as a frame: NaN gives 0, the rest saturates at the 32-bit range.
int32_t frame_number(const tool::value& v) {
  // Clamped before narrowing: 3000000000 becomes 2147483647 instead of wrapping to a negative
  // frame.
  if (is_integer(v)) return int32_t(std::clamp<int64_t>(v.get_int(), INT32_MIN, INT32_MAX));
  // What does not convert to a number counts as 0, and a fraction is cut toward zero, so 2.9 is
  // frame 2.
  double x = tool::to_double_or(v, 0);
  return std::isnan(x) ? 0 : int32_t(std::clamp(x, double(INT32_MIN), double(INT32_MAX)));
}

// A range end: an integer taken modulo the frame count on its low 32 bits as unsigned, a
// float as the frame at that fraction; false for other values.
bool range_frame(lottie_ctl& p, const tool::value& v, int32_t& out) {
  // The stored type decides the meaning: an integer 1 is frame 1, but a float 1.0 is the end of
  // the animation.
  uint32_t n;
  if (is_integer(v))
    n = uint32_t(uint64_t(v.get_int()));
  else if (v.type() == tool::value::t_float)
    n = uint32_t(p.frame_at_position(v.get_double()));
  else
    return false;
  // The frame count must be above zero here, which play_range checks first. With 100 frames 120
  // gives 20, and -1, read as 4294967295, gives 95.
  out = int32_t(n % uint32_t(p.frame_count));
  return true;
}

bool load_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  // Kept in a local because the slice passed to load points into it. Whether the load worked goes
  // to the script through *out; the function itself returns true either way.
  tool::string url = tool::value::to_utf8(argument(argc, argv, 0));
  *out = tool::value::make_bool(player_of(a).load(url.to_slice()));
  return true;
}

bool play_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  *out = tool::value::make_bool(player_of(a).play_range(argument(argc, argv, 0), argument(argc, argv, 1)));
  return true;
}

bool stop_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  *out = tool::value::make_bool(player_of(a).stop_playing());
  return true;
}

bool update_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  // Both strings are held here for the length of the call, as update_property receives only slices
  // of them.
  tool::ustring path = argument(argc, argv, 0).to_string(), property = argument(argc, argv, 1).to_string();
  *out = tool::value::make_bool(player_of(a).update_property(path.to_slice(), property.to_slice(), argument(argc, argv, 2)));
  return true;
}

bool speed_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_float(player_of(a).speed);
  return true;
}

bool set_speed_member(trovex::om::iasset* a, tool::value* v) {
  double x = tool::to_double_or(*v, 0);
  // NaN becomes 0 and infinities the largest finite float, so the stored speed is always finite.
  // Zero and negative speeds are stored as given.
  player_of(a).speed = std::isnan(x) ? 0.0f : float(std::clamp(x, -double(FLT_MAX), double(FLT_MAX)));
  return true;
}

// The field is a template parameter, so one getter serves loop, forward and playing.
template <bool lottie_ctl::*flag>
bool flag_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_bool(player_of(a).*flag);
  return true;
}

// Only writes the field: it neither starts nor stops the player. It is instantiated for loop and
// forward.
template <bool lottie_ctl::*flag>
bool set_flag_member(trovex::om::iasset* a, tool::value* v) {
  player_of(a).*flag = v->get_bool();
  return true;
}

// Milliseconds are handed out as a duration in seconds: 2500 gives 2.5.
bool duration_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_duration(player_of(a).duration_ms / 1000.0);
  return true;
}

bool markers_member(trovex::om::iasset* a, tool::value* out) {
  *out = player_of(a).markers();
  return true;
}

bool frame_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_int(player_of(a).current_frame);
  return true;
}

bool set_frame_member(trovex::om::iasset* a, tool::value* v) {
  lottie_ctl& p = player_of(a);
  // Stopped first, so that the player's next step does not replace the frame chosen here.
  p.stop_playing();
  p.set_frame(frame_number(*v));
  return true;
}

bool frames_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_int(player_of(a).frame_count);
  return true;
}

bool position_member(trovex::om::iasset* a, tool::value* out) {
  // The fraction is of the frame count, not of the last index: frame 25 of 100 gives 0.25, and the
  // last, 99, gives 0.99. Without frames the answer is NaN, avoiding a division by zero.
  lottie_ctl& p = player_of(a);
  *out = tool::value::make_float(p.frame_count ? double(p.current_frame) / double(p.frame_count) : NAN);
  return true;
}

bool set_position_member(trovex::om::iasset* a, tool::value* v) {
  lottie_ctl& p = player_of(a);
  // Without an animation the set is refused before anything is stopped, unlike setting the frame,
  // which has no such check.
  if (!p.animation) return false;
  p.stop_playing();
  p.set_frame(p.frame_at_position(tool::to_double_or(*v, 0)));
  return true;
}

// The number is how many arguments the member reads; argument() fills in those a script leaves
// out.
constexpr trovex::om::named_method lottie_methods[] = {
    {"load", 1, trovex::om::native<load_member>},
    {"play", 2, trovex::om::native<play_member>},
    {"stop", 0, trovex::om::native<stop_member>},
    {"update", 3, trovex::om::native<update_member>},
};
// A null in the third place means the property has no setter and can only be read.
constexpr trovex::om::named_property lottie_properties[] = {
    {"speed", trovex::om::native<speed_member>, trovex::om::native<set_speed_member>},
    {"loop", trovex::om::native<flag_member<&lottie_ctl::loop>>, trovex::om::native<set_flag_member<&lottie_ctl::loop>>},
    {"forward", trovex::om::native<flag_member<&lottie_ctl::forward>>,
     trovex::om::native<set_flag_member<&lottie_ctl::forward>>},
    {"playing", trovex::om::native<flag_member<&lottie_ctl::playing>>, nullptr},
    {"duration", trovex::om::native<duration_member>, nullptr},
    {"markers", trovex::om::native<markers_member>, nullptr},
    {"frame", trovex::om::native<frame_member>, trovex::om::native<set_frame_member>},
    {"frames", trovex::om::native<frames_member>, nullptr},
    {"position", trovex::om::native<position_member>, trovex::om::native<set_position_member>},
};

}  // namespace

int32_t lottie_ctl::frame_at_position(double position) const {
  if (!animation) return 0;
  // NaN is handled apart because std::clamp would let it through, every comparison with it being
  // false.
  position = std::isnan(position) ? 0.0 : std::clamp(position, 0.0, 1.0);
  return int32_t(uint32_t(lottie_library::frame_at_pos(*animation, position)));
}

bool lottie_ctl::play_range(const tool::value& from, const tool::value& to) {
  if (!animation || frame_count <= 0) return false;
  // A start that is neither an integer nor a float puts the range back to frame 0.
  if (!range_frame(*this, from, first_frame)) first_frame = 0;
  int32_t end = 0;
  // The end given is exclusive: from 10 to 20 plays 10 … 19. Without a usable end the range runs
  // to the last frame.
  last_frame = range_frame(*this, to, end) ? end - 1 : frame_count - 1;
  // Only a given start moves the picture; otherwise playing goes on from the frame now shown.
  if (!from.is_undefined()) set_frame(first_frame);
  if (!element_) return true;
  // While playing, the new range is already in place at this point; false only says that no
  // playing was started.
  if (playing) return false;
  install();
  return true;
}

bool lottie_ctl::update_property(tool::wchars key_path, tool::wchars property, const tool::value& value) {
  // The repaint is kept out of set_property so that apply_params can set many values without one
  // for each.
  if (!set_property(key_path, property, value)) return false;
  refresh();
  return true;
}

tool::value lottie_ctl::markers() const {
  if (!animation) return tool::value();
  // The list belongs to the animation, so its entries are copied into script values that can
  // outlive it.
  const rlottie::MarkerList& list = lottie_library::markers(*animation);
  tool::value out = tool::value::make_array(0);
  for (const auto& [name, start, end] : list) {
    tool::value item = tool::value::make_array(0);
    // Marker names are UTF-8 bytes taken with their length and converted to the UTF-16 that script
    // strings use.
    item.push(tool::value::make_string(tool::ustring::construct_utf8(tool::bytes(
                                           reinterpret_cast<const uint8_t*>(name.data()), name.size()))
                                           .to_slice()));
    item.push(tool::value::make_int(start));
    item.push(tool::value::make_int(end));
    out.push(item);
  }
  return out;
}

void* lottie_ctl::get_passport(view*, element*) {
  // One record per thread, built on the first call and shared by the players there. It must hold
  // nothing about a single player; members find theirs through the iasset they are passed.
  thread_local trovex::om::named_passport record("lottie", lottie_methods, lottie_properties);
  return record.current();
}

}  // namespace html::behavior
