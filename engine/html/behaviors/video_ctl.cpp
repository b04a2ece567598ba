// The video control's base: attaching and detaching, painting inside the frame lock, the
// presenter, the playback events, the coordinator's discovery and the legacy calls by name.
#include "html/behaviors/video_ctl.h"

#include <cmath>

#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "tool/value/value_numbers.h"

namespace html::behavior {

namespace {

// A script's or a caller's number; 0 for anything else.
double number_argument(const tool::value& v) { return tool::to_double_or(v, 0); }

// A behavior event whose target and source are the element, posted as it is.
void post_video_event(view* v, element* e, int code, int reason) {
  event_behavior ev(e, code);
  ev.set_source(e);
  ev.reason = reason;
  v->post_event(ev, false);
}

}  // namespace

uint32_t video_presenter::start(view* v, element* e, const style*, const style*) {
  return owner ? owner->step_frame(v, e) : 0;
}

uint32_t video_presenter::step(view* v, element* e, uint32_t) { return owner ? owner->step_frame(v, e) : 0; }

gool::image* video_presenter::get_foreground_image() {
  if (!owner) return nullptr;
  tool::auto_lock guard(owner->frame_lock);
  return owner->frame.ptr();
}

video_ctl::video_ctl() : presenter(new video_presenter(this)) {}

video_ctl::~video_ctl() {
  frame.reset();
  coordinator.reset();
  presenter->owner = nullptr;
  presenter->stop(nullptr, nullptr);
}

bool video_ctl::attach(view* v, element* e) {
  view_ = v;
  element_ = e;
  attached = true;
  subscriptions = video_subscriptions;
  tool::string src;
  if (e && e->attribute_url("src", src)) {
    source_url.parse(src.to_slice());
    if (load(source_url)) play();
  }
  return true;
}

void video_ctl::detach(view* v, element* e) {
  attached = false;
  if (view_ && element_) {
    unload();
    if (!has_coordinator() && v && e) v->remove_animation(e, presenter.ptr());
  }
  view_ = nullptr;
  element_ = nullptr;
}

tool::handle<gool::image> video_ctl::get_content_image(view*, element*) {
  tool::auto_lock guard(frame_lock);
  return frame.ptr();
}

bool video_ctl::get_intrinsic_width(view* v, element*, int& out) {
  gool::size frame_size = get_frame_size();
  if (frame_size.width <= 0 || !v) return false;
  out = v->get_resolution_provider().dips_to_pixels(frame_size.width, frame_size.width).x;
  return true;
}

bool video_ctl::get_intrinsic_height(view* v, element*, int& out) {
  gool::size frame_size = get_frame_size();
  if (frame_size.height <= 0 || !v) return false;
  out = v->get_resolution_provider().dips_to_pixels(frame_size.height, frame_size.height).x;
  return true;
}

// The frame is the element's foreground image: painted in the content pass, below the
// element's children, which the foreground pass paints over it.
bool video_ctl::draw_content(view* v, gool::graphics* gx, element* e, gool::point at) {
  tool::auto_lock guard(frame_lock);
  e->draw_foreground(v, gx, at);
  return true;
}

bool video_ctl::draw_foreground(view* v, gool::graphics* gx, element* e, gool::point at) {
  tool::auto_lock guard(frame_lock);
  e->draw_content(v, gx, at, true);
  return true;
}

bool video_ctl::on_event(view* v, element* e, event& evt) {
  if (evt.get_group() != event_group::behavior || !v || !e) return false;
  int code = evt.get_code() & ~event::handled;
  if (code != (video_start_event | event::sinking)) return false;
  event_behavior query(e, video_coordinate_event);
  if (v->send_event(query) && query.get_source()) coordinator = query.get_source();
  return false;
}

void video_ctl::notify_stream_started() {
  if (attached && view_ && element_) post_video_event(view_, element_, video_start_event, 0);
}

void video_ctl::notify_stream_stopped(int reason) {
  if (attached && view_ && element_) post_video_event(view_, element_, video_stop_event, reason);
}

// From the streaming thread: the coordinator is held while the event is made.
bool video_ctl::notify_frame_ready(view* v) {
  if (!v) return false;
  return coordinator.with_target([&](element* c) { post_video_event(v, c, video_frame_ready_event, 0); });
}

tool::value video_ctl::rendering_box(view* v) const {
  if (!v || !element_) return tool::value::make_array(0);
  gool::rect box = element_->foreground_image_box(v);
  if (!box.is_empty()) {
    gool::rect content = element_->content_box(v, 4);
    box = {box.left + content.left, box.top + content.top, box.right + content.left, box.bottom + content.top};
  }
  int32_t numbers[] = {box.left, box.top, std::abs(box.right - box.left), std::abs(box.bottom - box.top)};
  return tool::value::make_int_array({numbers, 4});
}

bool video_ctl::load_from_script(tool::chars text) {
  document* d = element_ ? element_->get_owner_document() : nullptr;
  tool::string resolved = d ? tool::url::combine(d->get_url().href.to_slice(), text) : tool::string(text);
  source_url.parse(resolved.to_slice());
  return load(source_url);
}

void video_ctl::start_presenting() {
  if (!has_coordinator() && view_ && element_) view_->start_element_animation(element_, presenter.ptr());
}

void video_ctl::stop_presenting() {
  if (!has_coordinator() && view_ && element_) view_->remove_animation(element_, presenter.ptr());
}

// The calls by name and argument count that older pages make. They run outside the frame
// lock: stopping or unloading waits for the streaming thread, which may be waiting for the
// lock to write a frame; each operation takes the lock where it touches the frame.
bool video_ctl::call_method_by_name(view* v, element*, tool::chars name, const tool::value* argv, size_t argc,
                                    tool::value& out) {
  auto is = [&](const char* n, size_t count) { return argc == count && name == tool::chars(n); };
  if (is("videoLoad", 1)) {
    if (!argv[0].is_string()) return false;
    out = tool::value::make_bool(load_from_script(tool::value::to_utf8(argv[0]).to_slice()));
  } else if (is("videoUnload", 0)) {
    unload();
    out = tool::value::make_bool(true);
  } else if (is("videoPlay", 0) || is("videoPlay", 1)) {
    if (argc == 1) set_position(number_argument(argv[0]));
    out = tool::value::make_bool(play());
  } else if (is("videoStop", 0)) {
    bool loaded = is_loaded();
    if (loaded) stop();
    out = tool::value::make_bool(loaded);
  } else if (is("videoRewind", 0)) {
    rewind();
    out = tool::value::make_float(get_position());
  } else if (is("videoIsPlaying", 0)) {
    out = tool::value::make_bool(is_playing());
  } else if (is("videoIsEnded", 0)) {
    out = tool::value::make_bool(is_ended());
  } else if (is("videoDuration", 0)) {
    out = tool::value::make_float(get_duration());
  } else if (is("videoPosition", 0) || is("videoPosition", 1)) {
    if (argc == 1) set_position(number_argument(argv[0]));
    out = tool::value::make_float(get_position());
  } else if (is("videoWidth", 0)) {
    out = tool::value::make_int(get_frame_size().width);
  } else if (is("videoHeight", 0)) {
    out = tool::value::make_int(get_frame_size().height);
  } else if (is("videoBox", 0)) {
    out = rendering_box(v);
  } else if (is("audioVolume", 0) || is("audioVolume", 1)) {
    if (argc == 1) set_audio_volume(number_argument(argv[0]));
    out = tool::value::make_float(get_audio_volume());
  } else if (is("audioBalance", 0) || is("audioBalance", 1)) {
    if (argc == 1) set_audio_balance(number_argument(argv[0]));
    out = tool::value::make_float(get_audio_balance());
  } else {
    return false;
  }
  return true;
}

}  // namespace html::behavior
