// The host-fed video control: the destination's stream and deliveries, the presenter's step
// with its frame request and repaint of what changed, and the playback calls forwarded to the
// host's source.
#include "html/behaviors/zero_video_ctl.h"

#include <algorithm>
#include <cmath>

#include "api/video_source_count.h"
#include "gool/premultiply.h"
#include "gool/video_converters.h"
#include "html/behaviors/behavior_events.h"
#include "html/dom/element.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// A frame the host lends: shown from its memory, which the bitmap copies before any write (so
// the bytes are never written), and handed back when the last holder lets go.
class lent_frame final : public tool::ext_blob {
public:
  // The base class wants a writable pointer, hence the const_cast. The original pointer is kept
  // beside it for the release call.
  lent_frame(const uint8_t* bytes, size_t count, trovex_lent_frame_release release, void* param)
      : ext_blob(const_cast<uint8_t*>(bytes), count), bytes_(bytes), release_(release), param_(param) {}
  // The host's callback runs on whichever thread drops the last reference, and that can happen
  // while frame_lock is held, as when put_frame_lent turns a frame down.
  ~lent_frame() override {
    if (release_) release_(bytes_, param_);
  }

private:
  const uint8_t* bytes_;
  trovex_lent_frame_release release_;
  void* param_;
};

// A null pointer becomes an empty slice, whatever count says.
tool::bytes host_bytes(const uint8_t* bytes, uint32_t count) { return bytes ? tool::bytes(bytes, count) : tool::bytes(); }

}  // namespace

zero_video_ctl::~zero_video_ctl() { hold_source(nullptr); }

bool zero_video_ctl::is_connected() { return attached && view_ && element_; }

// The new source is referenced before the old one is released, and passing the held source again
// changes no count. Null only lets go.
void zero_video_ctl::hold_source(trovex_video_source* source) {
  if (source == host_source) return;
  if (source) engine_api::video_source_add_ref(source);
  trovex_video_source* old = std::exchange(host_source, source);
  if (old) engine_api::video_source_release(old);
}

// The frame and its converter are made together for one size and color code and swapped under the
// lock, so a delivery never meets a converter of another stream.
bool zero_video_ctl::open_stream(int32_t width, int32_t height, int32_t code, trovex_video_source* source) {
  if (width <= 0 || height <= 0) return false;
  tool::auto_lock guard(frame_lock);
  frame = new gool::bitmap(gool::size{width, height}, code == gool::color_space_rgb32, true);
  color_space = code;
  converter = gool::make_color_space_converter(code, gool::size{width, height});
  // The part converter was made for the previous color code; convert_part makes a new one when it
  // is next needed.
  part_converter = nullptr;
  hold_source(source);
  dirty_rect = {};
  on_stream_started();
  if (attached) post_behavior_event(view_, element_, behavior_code::state_change, 0, element_, true);
  return frame && converter;
}

// The lock is held while mark_stream_stopped takes it again, so frame_lock has to be a mutex that
// one thread may enter twice.
bool zero_video_ctl::close_stream() {
  tool::auto_lock guard(frame_lock);
  frame = nullptr;
  converter = nullptr;
  part_converter = nullptr;
  hold_source(nullptr);
  mark_stream_stopped(1);
  return true;
}

// Only a playing stream sends the notification, so a second stop is silent. It still answers true.
bool zero_video_ctl::mark_stream_stopped(int32_t reason) {
  tool::auto_lock guard(frame_lock);
  if (state_is_true(playing_state)) {
    notify_stream_stopped(reason);
    playing_state = 0;
  }
  return true;
}

// Opening another stream while one is playing changes the source and the frame but sends no second
// start notification.
void zero_video_ctl::on_stream_started() {
  if (playing_state == state_unknown || playing_state == 0 || playing_state == -1) {
    playing_state = 1;
    notify_stream_started();
  }
}

// The common end of the put functions, reached with the lock held. It only notifies; the repaint
// is decided in step_frame.
bool zero_video_ctl::delivered() {
  if (attached) notify_frame_ready(view_);
  return true;
}

// Fails when the control is not connected or no stream is open, so a host has to call open_stream
// first.
bool zero_video_ctl::put_frame(const uint8_t* bytes, uint32_t count) {
  if (!is_connected()) return false;
  tool::auto_lock guard(frame_lock);
  if (!frame || !converter) return false;
  converter->to_bitmap(host_bytes(bytes, count), frame->pixels_for_write());
  return delivered();
}

bool zero_video_ctl::put_frame_strided(const uint8_t* bytes, uint32_t count, int32_t stride) {
  if (!is_connected()) return false;
  tool::auto_lock guard(frame_lock);
  if (!frame || !converter) return false;
  frame->convert_rows(host_bytes(bytes, count), stride, *converter);
  return delivered();
}

// When this answers false nothing has taken the bytes, so release is not called and they stay with
// the host. After that point release is called in either branch, at once or when the last holder
// lets go.
bool zero_video_ctl::put_frame_lent(const uint8_t* bytes, uint32_t count, int32_t stride,
                                    trovex_lent_frame_release release, void* param) {
  if (!is_connected()) return false;
  tool::auto_lock guard(frame_lock);
  if (!frame || !converter) return false;
  // Both factors are widened first, so that the product is not computed in int.
  size_t pixels = size_t(frame->width()) * size_t(frame->height());
  // Only words in the bitmap's own layout can be its storage; R, G, B, A bytes are converted.
  if (color_space == gool::color_space_rgb32) {
    tool::handle<tool::memory_blob> lent(new lent_frame(bytes, pixels * 4, release, param));
    // A frame of another size goes back to the host as `lent` is dropped.
    if (bytes && count / 4 == pixels) frame->adopt_storage(lent.ptr());
  } else {
    // The conversion has copied the pixels by the time it returns, so the host gets its bytes back
    // at once.
    frame->convert_rows(host_bytes(bytes, count), stride, *converter);
    if (release) release(bytes, param);
  }
  return delivered();
}

// Turns a block into pixels in part_pixels, a buffer kept between calls. The converter is kept too
// while blocks have the same size, so a host sending equal tiles makes it once. The caller holds
// the lock.
bool zero_video_ctl::convert_part(tool::bytes source, gool::size block) {
  if (!part_converter || part_converter->width != block.width || part_converter->height != block.height)
    part_converter = gool::make_color_space_converter(color_space, block);
  part_pixels.resize(0);
  if (!part_pixels.resize_argb(size_t(block.width) * size_t(block.height))) return false;
  part_converter->to_bitmap(source, part_pixels.target());
  if (part_converter->is_pixel_compatible()) gool::premultiply_all(part_pixels.target());
  return true;
}

bool zero_video_ctl::put_frame_part(const uint8_t* bytes, uint32_t count, int32_t x, int32_t y, int32_t width,
                                    int32_t height) {
  if (!is_connected()) return false;
  tool::auto_lock guard(frame_lock);
  if (!frame || !converter || !bytes) return false;
  // A planar format has no layout for a part of the frame, and the block's bytes must all be
  // there.
  int bpp = converter->bytes_per_pixel();
  // The test of bpp has to come first, since it guards the division. A block of 100 by 50 at 4
  // bytes needs 5000 pixels, so count must be at least 20000.
  if (bpp <= 0 || width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > count / uint32_t(bpp))
    return false;
  // Only what falls inside the frame is written.
  int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  // The sums are in 64 bits, so a large x or width cannot wrap. With x at -10 and a width of 30,
  // left is 0 and right is 20.
  int64_t right = std::min<int64_t>(int64_t(x) + width, frame->width());
  int64_t bottom = std::min<int64_t>(int64_t(y) + height, frame->height());
  // A block wholly outside the frame writes nothing but still counts as a delivery.
  if (left >= right || top >= bottom) return delivered();
  gool::size block{width, height};
  // The whole block is converted, not just its visible part, since the source rows are as wide as
  // the block.
  if (!convert_part(tool::bytes(bytes, size_t(width) * size_t(height) * size_t(bpp)), block)) return false;
  gool::rect inside{int(left), int(top), int(right), int(bottom)};
  // The same area in the block's own coordinates: with x at -10, columns 0 to 20 of the frame come
  // from columns 10 to 30 of the block.
  gool::rect from{int(left - x), int(top - y), int(right - x), int(bottom - y)};
  frame->copy_from(gool::point{inside.left, inside.top}, part_pixels.to_slice(), block, from);
  dirty_rect.unite(inside);
  return delivered();
}

// Asks the host for a frame, repaints if the bitmap has changed since the last step, and returns
// the delay until the next one, or 0 once the source has ended.
uint32_t zero_video_ctl::step_frame(view* v, element* e) {
  if (v && e) {
    // A host handler may deliver a frame now; it is asked outside the lock, which its own
    // threads may be waiting for.
    event_behavior request(e, frame_request_event);
    request.set_source(e);
    v->on_element_event(e, request);
    tool::auto_lock guard(frame_lock);
    // The bitmap's generation shows whether anything was written, so a step without a new frame
    // repaints nothing.
    if (frame && frame->get_generation() != last_counter) {
      last_counter = frame->get_generation();
      gool::rect box = e->foreground_image_box(v);
      // Without a dirty part, or without a box to map it to, the whole element is refreshed.
      if (dirty_rect.is_empty() || box.is_empty()) {
        v->refresh_element_area(e, {});
      } else {
        // Maps frame pixels to the view. For a frame 640 wide in a box 320 wide the scale is 0.5:
        // a left edge of 11 gives 5, cut down, and a right edge of 21 gives 11, rounded, each
        // added to the box's origin.
        float scale = float(std::abs(box.right - box.left)) / float(frame->width());
        auto at = [scale](int origin, int edge, float rounding) { return origin + int(float(edge) * scale + rounding); };
        v->refresh_element_area(e, {at(box.left, dirty_rect.left, 0), at(box.top, dirty_rect.top, 0),
                                    at(box.left, dirty_rect.right, 0.5f), at(box.top, dirty_rect.bottom, 0.5f)});
      }
    }
  }
  // Asked after the lock's scope has closed, because is_ended calls into the host.
  return is_ended() ? 0 : step_delay;
}

// The base class sees every event first and its answer is the one returned. Presenting starts and
// stops only for events aimed at this very element, on their way down.
bool zero_video_ctl::on_event(view* v, element* e, event& evt) {
  bool answer = video_ctl::on_event(v, e, evt);
  if (evt.get_group() != event_group::behavior || evt.target.ptr() != e) return answer;
  // The handled flag is masked out, so a start or stop that somebody has already handled still
  // takes effect.
  int code = evt.code & ~event::handled;
  if (code == (event::sinking | video_start_event)) {
    tool::auto_lock guard(frame_lock);
    start_presenting();
  } else if (code == (event::sinking | video_stop_event)) {
    tool::auto_lock guard(frame_lock);
    stop_presenting();
  }
  return answer;
}

// The offer is sent twice: first without a value, to ask whether anybody wants the destination,
// then with the control as its data. The handle keeps the element alive while handlers run.
bool zero_video_ctl::offer_destination(view* v, element* e) {
  if (!v || !e) return false;
  element_handle hold(e);
  event_behavior offer(e, destination_offer_event);
  offer.set_source(e);
  if (!v->on_element_event(e, offer)) return false;
  // Dispatch can leave flags in the code, so it is set again before the second round.
  offer.code = destination_offer_event;
  offer.data = as_value();
  bool taken = v->on_element_event(e, offer);
  // The event's own reference goes, so that the count tells whether a handler kept one.
  offer.data = tool::value();
  return taken;
}

// ---- Playback through the host's source ----

// The call runs outside the frame lock, holding the source: a host's player may wait for its
// own thread, which may be waiting for the lock to deliver a frame.
template <class Call>
bool zero_video_ctl::with_source(Call call) const {
  trovex_video_source* s;
  {
    // The const getters need the lock as well, hence the const_cast.
    tool::auto_lock guard(const_cast<tool::mutex&>(frame_lock));
    s = host_source;
    if (!s) return false;
    // This reference keeps the source alive during the call, even if close_stream drops the
    // control's own meanwhile.
    engine_api::video_source_add_ref(s);
  }
  call(s, *s->operations);
  engine_api::video_source_release(s);
  return true;
}

// An operation may be missing from the host's table or report failure. Both give 0, as does having
// no source, and a value written before a failure is discarded.
double zero_video_ctl::source_number(number_query trovex_video_source_operations::*query) const {
  double out = 0;
  with_source([&](trovex_video_source* s, const trovex_video_source_operations& ops) {
    if (!(ops.*query) || !(ops.*query)(s, &out)) out = 0;
  });
  return out;
}

// The answer tells whether there is a source, not whether it has this setting.
bool zero_video_ctl::set_source_number(number_setting trovex_video_source_operations::*setting, double value) {
  return with_source([&](trovex_video_source* s, const trovex_video_source_operations& ops) {
    if (ops.*setting) (ops.*setting)(s, value);
  });
}

void zero_video_ctl::unload() {
  with_source([](trovex_video_source* s, const trovex_video_source_operations& ops) {
    if (ops.unload) ops.unload(s);
  });
}

// Without a source this is true, as there is nothing to start; a source that has no play operation
// gives false.
bool zero_video_ctl::play() {
  bool played = true;
  with_source([&](trovex_video_source* s, const trovex_video_source_operations& ops) {
    played = ops.play && ops.play(s) != 0;
  });
  return played;
}

void zero_video_ctl::stop() {
  with_source([](trovex_video_source* s, const trovex_video_source_operations& ops) {
    if (ops.stop) ops.stop(s);
  });
}

// No source, no such operation or a failed query all mean not ended, so step_frame keeps asking
// for frames.
bool zero_video_ctl::is_ended() const {
  uint8_t ended = 0;
  with_source([&](trovex_video_source* s, const trovex_video_source_operations& ops) {
    if (!ops.is_ended || !ops.is_ended(s, &ended)) ended = 0;
  });
  return ended != 0;
}

// The size is copied under the lock, since the host may replace or drop the frame at any moment.
gool::size zero_video_ctl::get_frame_size() const {
  tool::auto_lock guard(const_cast<tool::mutex&>(frame_lock));
  return frame ? frame->get_size() : gool::size{};
}

double zero_video_ctl::get_duration() const { return source_number(&trovex_video_source_operations::get_duration); }
double zero_video_ctl::get_position() const { return source_number(&trovex_video_source_operations::get_position); }
double zero_video_ctl::get_audio_volume() const { return source_number(&trovex_video_source_operations::get_volume); }
double zero_video_ctl::get_audio_balance() const { return source_number(&trovex_video_source_operations::get_balance); }
bool zero_video_ctl::set_position(double seconds) {
  return set_source_number(&trovex_video_source_operations::set_position, seconds);
}
bool zero_video_ctl::set_audio_volume(double volume) {
  return set_source_number(&trovex_video_source_operations::set_volume, volume);
}
bool zero_video_ctl::set_audio_balance(double balance) {
  return set_source_number(&trovex_video_source_operations::set_balance, balance);
}

// ---- The "video" factory's host-fed branch ----

tool::handle<ctl> make_host_fed_video(element* e) {
  view* v = e ? e->get_document_view() : nullptr;
  if (!v) return nullptr;
  tool::handle<zero_video_ctl> c(new zero_video_ctl());
  // One reference is c itself, so a count above 1 means that a handler kept the destination.
  // Otherwise nobody would feed it; the control is dropped and null returned.
  if (!c->offer_destination(v, e) || c->get_ref_count() <= 1) return nullptr;
  return c;
}

}  // namespace html::behavior
