// The Lottie player: loading, the render size, frames shown at once and the playing steps.
#include "html/behaviors/lottie_ctl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gool/image_reader.h"
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/numeric_setting.h"
#include "html/css/length.h"
#include "html/css/sheet_fetch.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/markup/request.h"
#include "html/style/style.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "api/global_loader_hook.h"

namespace html::behavior {

namespace {

constexpr int lottie_content_modification = 26;
constexpr int lottie_reason_loop = 2;

// An attribute or style variable present and not "false".
bool lottie_flag(element* e, tool::chars name) {
  tool::ustring text;
  return read_attribute(e, name, text) && !(text.to_slice() == tool::wchars(u"false"));
}

// A new bitmap of the render size and its pixels for rlottie to write.
uint32_t* lottie_target(tool::handle<gool::bitmap>& target, int32_t w, int32_t h) {
  target = new gool::bitmap(gool::size{w, h}, true, true);
  return target->pixels_for_write().start;
}

// The ratio a keeps to b (1 when b is 0).
double lottie_ratio(double a, double b) { return b > 0 ? a / b : 1.0; }

}  // namespace

// Cover fills the box and may exceed it on one side; contain stays within it. For a 200 by 100
// animation in a 100 by 100 box, cover gives 200 by 100 and contain 100 by 50. Any other keyword
// ignores the box and scales the native size by the resolution, so 200 pixels at 144 dpi become
// 300.
gool::size lottie_render_size(gool::size native, gool::size box, int32_t fit_keyword, gool::point dpi) {
  double aspect = native.height > 0 ? double(native.width) / native.height : 1.0;
  double w, h;
  if (fit_keyword == length::kw_cover || fit_keyword == length::kw_contain) {
    w = box.width, h = box.height;
    bool wider = aspect > lottie_ratio(box.width, box.height);
    if (fit_keyword == length::kw_cover) {
      if (wider)
        w = std::trunc(box.height * aspect + 0.5);
      else
        h = std::trunc(box.width / aspect + 0.5);
    } else if (wider) {
      // Contain cuts the fraction off where cover rounds, so the result never passes the edge of
      // the box.
      h = std::trunc(box.width / aspect);
    } else {
      w = std::trunc(box.height * aspect);
    }
  } else {
    w = std::trunc(double(native.width) * dpi.x / 96);
    h = std::trunc(double(native.height) * dpi.y / 96);
  }
  // A declared canvas of any size: the area bounded, the aspect kept.
  w = std::max(0.0, w), h = std::max(0.0, h);
  // Computed in double, because the product of two large sides would overflow an int.
  double area = w * h;
  if (area > double(gool::max_image_pixels)) {
    // Each side takes the square root of the excess: an area four times the limit halves both.
    // Rounding down keeps the product from going back over the limit.
    double k = std::sqrt(double(gool::max_image_pixels) / area);
    w = std::floor(w * k), h = std::floor(h * k);
  }
  return {int(w), int(h)};
}

// The number returned is the delay in milliseconds to the next step, and 0 when there is none. The
// owner is null once the control is gone.
uint32_t lottie_animation::start(view*, element*, const style*, const style*) { return owner ? owner->start_playing() : 0; }

uint32_t lottie_animation::step(view*, element*, uint32_t) { return owner ? owner->step_playing() : 0; }

void lottie_animation::stop(view* v, element* e) {
  if (owner) owner->on_stopped();
  animation::stop(v, e);
}

// Only the finished frame is handed out; next_frame may still be being written by the worker.
gool::image* lottie_animation::get_foreground_image() { return owner ? owner->shown_frame.ptr() : nullptr; }

lottie_ctl::lottie_ctl() : player(new lottie_animation(this)) { subscriptions = uint32_t(-1); }

// The worker holds plain pointers to the animation and the bitmap, so it must end before the
// members go. The view may keep the player longer than the control, hence the cleared owner.
lottie_ctl::~lottie_ctl() {
  wait_for_render();
  player->owner = nullptr;
}

bool lottie_ctl::attach(view* v, element* e) {
  view_ = v;
  element_ = e;
  // The settings are read before load, because a load that completes at once reaches take_data,
  // which already acts on autoplay.
  autoplay = lottie_flag(e, "autoplay");
  loop = lottie_flag(e, "loop");
  // A speed that is not finite becomes 0, which step_playing later raises to its own minimum.
  if (double n = 0; get_numeric_setting(e, "speed", n)) speed = std::isfinite(n) ? float(n) : 0.0f;
  tool::string url;
  e->attribute_url("src", url);
  load(url.to_slice());
  return true;
}

void lottie_ctl::detach(view* v, element* e) {
  wait_for_render();
  if (v && e) v->remove_animation(e, player.ptr());
  playing = false;
  // A load still on its way finds no element to show its frames in.
  view_ = nullptr;
  element_ = nullptr;
}

// Only the numbers change here. The frame on screen keeps its bitmap until another one is rendered
// at the new size.
void lottie_ctl::on_size(view*, element*) { compute_render_size(); }

void lottie_ctl::on_attribute_changed(view* v, element* e, uint32_t) {
  if (!v) return;
  event_behavior ev(e, lottie_content_modification);
  ev.set_source(e);
  v->post_event(ev, true);
}

bool lottie_ctl::get_intrinsic_width(view* v, element*, int& out) {
  // Before a load the native size is 0, and the layout is told there is no intrinsic width instead
  // of being given zero.
  if (native_width == 0 || !v) return false;
  out = v->get_resolution_provider().dips_to_pixels(native_width, native_width).x;
  return true;
}

bool lottie_ctl::get_intrinsic_height(view* v, element*, int& out) {
  if (native_height == 0 || !v) return false;
  out = v->get_resolution_provider().dips_to_pixels(native_height, native_height).x;
  return true;
}

bool lottie_ctl::load(tool::chars url) {
  // The same address again does nothing and returns false, so a file is not reloaded by repeating
  // its URL.
  if (url == src.to_slice()) return false;
  src = tool::string(url);
  if (url.empty()) {
    shown_frame.reset();
    if (view_ && element_) view_->remove_animation(element_, player.ptr());
    return true;
  }
  tool::handle<request> r = new request(url, request::raw_data);
  r->requester = element_;
  // The handle in the callback keeps the control alive until the request is done, even if its
  // element goes first.
  tool::handle<lottie_ctl> self(this);
  r->add_callback([self](request* done) {
    if (self->element_ && done->ok) self->take_data(done->data_bytes(), done->url);
    return true;
  });
  if (view_) {
    view_->load_request_sync(r.ptr(), false);
    // True also covers a request still under way; its callback brings the data later.
    return !r->is_done() || r->ok;
  }
  // No view to serve it: the built-in resources, else the host's loader.
  tool::array<uint8_t> bytes;
  tool::bytes builtin = builtin_url_bytes(url);
  if (!builtin.empty())
    bytes.assign(builtin);
  else if (!engine_api::call_global_loader_hook(url, bytes) || bytes.is_empty())
    return false;
  r->data = std::move(bytes);
  r->ok = true;
  // The bytes go through the same callback as a served request. The result of load tells that data
  // was obtained, not that it was a usable animation.
  r->run_callbacks();
  return true;
}

// Everything is checked before a member changes, so bad data leaves the present animation running.
// The caller must have made sure that element_ is set.
bool lottie_ctl::take_data(tool::bytes json, const tool::string& key) {
  tool::string safe;
  if (!lottie_embedded_only(json, safe)) return false;
  // The cache would keep every model for the process's life and show an old one for a changed
  // file at the same URL.
  lottie_library::animation_ptr loaded =
      lottie_library::load_from_data(std::string(safe.c_str(), safe.length()), std::string(key.c_str(), key.length()));
  if (!loaded) return false;
  double rate = lottie_library::frame_rate(*loaded);
  size_t frames = lottie_library::total_frame(*loaded);
  // Frames and rates that would divide by zero or overflow the counters are no animation.
  if (!(rate > 0) || !std::isfinite(rate) || frames == 0 || frames > size_t(INT32_MAX)) return false;
  size_t w = 0, h = 0;
  lottie_library::size(*loaded, w, h);
  // The worker may be rendering from the old animation, which is released a few lines below.
  wait_for_render();
  native_width = int32_t(std::min<size_t>(w, INT32_MAX));
  native_height = int32_t(std::min<size_t>(h, INT32_MAX));
  animation = std::move(loaded);
  frame_count = int32_t(frames);
  current_frame = 0;
  frame_ms = int32_t(std::min(1000.0 / rate, double(INT32_MAX)));
  // There is one interval fewer than there are frames: 61 frames at 30 per second last 60 / 30 *
  // 1000 = 2000 ms. A single frame lasts 0.
  float duration = float(frame_count - 1) / float(rate) * 1000.0f;
  duration_ms = frame_count == 1 ? 0 : std::isfinite(duration) ? int32_t(std::min(duration, float(INT32_MAX / 2))) : INT32_MAX / 2;
  // Clears the playing flag as well, without which install below would return at once and the new
  // animation would not start.
  stop_playing();
  compute_render_size();
  // A frame left from the old animation would otherwise be shown by the next advance.
  next_frame.reset();
  shown_frame.reset();
  first_frame = 0;
  last_frame = frame_count - 1;
  if (element_->get_owner_document()) apply_params();
  if (autoplay) {
    // Reverse playing begins from the end of the range, so that there are frames to count down
    // through.
    set_frame(forward ? first_frame : last_frame);
    install();
  } else {
    set_frame(0);
  }
  return true;
}

void lottie_ctl::install() {
  if (!element_ || playing) return;
  stop_playing();
  // The current frame is drawn at once, so something is visible before the worker delivers its
  // first one. The playing flag is set later, when the view starts the player.
  set_frame(current_frame);
  if (view_) view_->start_element_animation(element_, player.ptr());
}

void lottie_ctl::compute_render_size() {
  if (!element_) return;
  gool::size box = element_->get_size();
  // The laid-out size comes first. Before layout the view's width and height values stand in for
  // it, and if those are empty too, the native size.
  if (box.width < 1 || box.height < 1) {
    view* v = view_;
    box = v ? gool::size{element_->get_width_value(v), element_->get_height_value(v)} : gool::size{};
    if (box.width < 1 || box.height < 1) box = {native_width, native_height};
  }
  int32_t fit = 0;
  if (const style* s = element_->current_style(); s && s->foreground.size[0].unit() == length::keyword)
    fit = s->foreground.size[0].stored();
  gool::point dpi = view_ ? view_->get_resolution() : gool::point{96, 96};
  gool::size r = lottie_render_size({native_width, native_height}, box, fit, dpi);
  render_width = r.width;
  render_height = r.height;
}

void lottie_ctl::wait_for_render() {
  // A future can be read only once and is invalid afterwards, so the test makes repeated calls
  // harmless.
  if (pending_render.valid()) pending_render.get();
}

bool lottie_ctl::set_frame(int32_t frame) {
  if (!animation || frame_count <= 0) return true;
  // The unsigned remainder keeps the index from 0 to frame_count - 1 for any input, negative ones
  // included: with 100 frames, 130 gives 30.
  current_frame = int32_t(uint32_t(frame) % uint32_t(frame_count));
  // The worker writes into the pixels of next_frame, so it has to end before that bitmap is
  // dropped.
  wait_for_render();
  next_frame.reset();
  shown_frame.reset();
  if (render_width < 1 || render_height < 1) compute_render_size();
  if (render_width >= 1 && render_height >= 1) {
    uint32_t* pixels = lottie_target(shown_frame, render_width, render_height);
    // Rendered on the calling thread, unlike in advance, so the frame asked for is ready when
    // refresh marks the area.
    lottie_library::render_sync(*animation, size_t(current_frame), pixels, size_t(render_width), size_t(render_height));
  }
  refresh();
  return true;
}

bool lottie_ctl::stop_playing() {
  // Three outcomes: true with nothing done when there is no element, false when it was not
  // playing, true when it was stopped.
  if (!element_) return true;
  if (!playing) return false;
  if (view_) view_->remove_animation(element_, player.ptr());
  playing = false;
  return true;
}

void lottie_ctl::refresh() {
  if (view_ && element_) view_->refresh_element_area(element_, {});
}

// Uses the view and the element without a test; both calls in advance check them first.
void lottie_ctl::post_loop_event() {
  event_behavior ev(element_, animation::animation_event);
  ev.set_source(element_);
  ev.reason = lottie_reason_loop;
  ev.set_data(tool::value::make_symbol(u"lottieAnimation"));
  view_->post_event(ev, true);
}

// Works one frame ahead: each call shows what the previous call had rendered and starts the next
// frame on a worker. False ends the playing.
bool lottie_ctl::advance() {
  if (!animation) return false;
  if (forward) {
    // The counter has passed the end of the range: with frames 0 to 59 it stands at 60 here, and
    // either returns to 0 or stops when not looping.
    if (current_frame > last_frame) {
      if (!loop || !view_ || !element_) return false;
      current_frame = first_frame;
      post_loop_event();
    }
  } else if (current_frame == first_frame) {
    return false;
  }
  // Waiting before the swap ensures that a half-written bitmap is never shown. A slow frame
  // therefore delays this step instead of being skipped.
  wait_for_render();
  if (render_width < 1 || render_height < 1) compute_render_size();
  if (next_frame) shown_frame = next_frame;
  next_frame.reset();
  int32_t rendered = current_frame;
  if (render_width >= 1 && render_height >= 1) {
    uint32_t* pixels = lottie_target(next_frame, render_width, render_height);
    rlottie::Animation* a = animation.get();
    size_t frame = uint32_t(rendered) % uint32_t(frame_count), w = size_t(render_width), h = size_t(render_height);
    // The lambda copies plain pointers and owns nothing, so any code that replaces the animation
    // or next_frame must call wait_for_render first.
    pending_render = std::async(std::launch::async, [a, frame, pixels, w, h] { lottie_library::render_sync(*a, frame, pixels, w, h); });
  }
  if (forward) {
    ++current_frame;
    return true;
  }
  --current_frame;
  if (rendered == first_frame + 1 && loop) {
    current_frame = last_frame;
    if (view_ && element_) post_loop_event();
  }
  return true;
}

uint32_t lottie_ctl::step_playing() {
  if (!advance()) return 0;
  refresh();
  // With frames of 33 ms, speed 2 gives 16.5 ms and speed 0 counts as 0.001, or 33 seconds. The
  // floor on the speed prevents a division by zero.
  float delay = float(frame_ms) / std::max(0.001f, speed);
  return uint32_t(std::clamp(delay, float(shortest_step_ms), float(INT32_MAX)));
}

uint32_t lottie_ctl::start_playing() {
  // Set before the first step, which runs at once and gives the view the delay to the second.
  playing = true;
  return step_playing();
}

void lottie_ctl::on_stopped() {
  refresh();
  wait_for_render();
  playing = false;
}

void register_lottie_behavior(const char* name) { register_factory_of<lottie_ctl_factory>(name); }

}  // namespace html::behavior
