// Playing through a filter graph: building it around the control's renderer, loading and
// unloading, the playback operations, the format and the frames, and the presenter's step.
#include "html/behaviors/ds_video_ctl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <objbase.h>
#include <oleauto.h>

#include "gool/image_reader.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/markup/url_origin.h"
#include "html/view/debug_printf.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// 1000 / 16 gives about 62 steps a second.
constexpr uint32_t video_step_ms = 16;
// Media time counts units of 100 nanoseconds.
constexpr double media_units_per_second = 10'000'000;
constexpr long silent_level = -10000;
constexpr long full_balance = 10000;

template <class Face>
void release_face(Face*& face) {
  // The pointer is nulled before Release runs, so code re-entered from the release finds no face,
  // and releasing twice does nothing.
  if (Face* f = std::exchange(face, nullptr)) f->Release();
}

// A script's number kept inside a range before it becomes an integer; not a number gives 0.
double bounded(double v, double low, double high) { return std::isnan(v) ? 0.0 : std::clamp(v, low, high); }

}  // namespace

ds_video_ctl::~ds_video_ctl() {
  // The view may be gone: the last notifications post nothing.
  attached = false;
  if (media_control) media_control->Stop();
  // Cleared before the graph is released, unlike in release_interfaces: the object is being
  // destroyed and must not be called back.
  if (renderer) renderer_filter()->owner = nullptr;
  release_interfaces();
}

void ds_video_ctl::release_interfaces() {
  // The graph goes first: releasing it ends its streaming, whose last notifications still
  // reach this control; then the renderer forgets it.
  release_face(media_control);
  release_face(basic_audio);
  release_face(seeking);
  release_face(graph);
  // The graph may still hold the renderer, so the owner is cleared while this control has its own
  // reference to reach it through.
  if (renderer) renderer_filter()->owner = nullptr;
  release_face(quality);
  release_face(renderer);
}

// Drops any earlier graph first. On failure the faces obtained so far stay in place until the next
// release_interfaces, which copes with null ones.
bool ds_video_ctl::build_graph() {
  release_interfaces();
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_ALL, IID_IFilterGraph, reinterpret_cast<void**>(&graph))))
    return false;
  // Needed only to add the renderer, so it is local and released on both ways out.
  IFilterGraph2* graph2 = nullptr;
  if (FAILED(graph->QueryInterface(IID_IFilterGraph2, reinterpret_cast<void**>(&graph2))) ||
      FAILED(graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&media_control))) ||
      FAILED(graph->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&basic_audio))) ||
      FAILED(graph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)))) {
    release_face(graph2);
    return false;
  }
  VideoRenderer* filter = new VideoRenderer(this);
  renderer = filter;
  // The control's own reference, returned by release_face; the graph takes its own when the filter
  // is added.
  renderer->AddRef();
  bool added = SUCCEEDED(renderer->QueryInterface(IID_IQualProp, reinterpret_cast<void**>(&quality))) &&
               SUCCEEDED(graph2->AddFilter(renderer, u"Trovex Video Renderer"));
  graph2->Release();
  return added;
}

// Gives the text the graph is asked to render: the address itself for a source that is not local,
// a file path for a local one. An empty result means refusal, and load stops on it.
tool::ustring ds_video_ctl::media_text(const tool::url& source) const {
  if (!source.is_local())
    return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(source.href.c_str()), source.href.length()));
  // A control without an element has no document to judge by and is refused like a remote one.
  document* d = element_ ? element_->get_owner_document() : nullptr;
  // A remote document reaches no file of this machine, as its requests do not.
  if (!d || d->is_remote()) {
    debug_printf(debug_source::dom, debug_severity::warning, "\"%s\" refused: a remote document may not play it\n",
                 source.href.c_str());
    return {};
  }
  tool::ustring path = tool::url::to_file_path_a(source.href.to_slice());
  for (char16_t& c : path.target())
    if (c == u'/') c = u'\\';
  return path;
}

void ds_video_ctl::forget_format() {
  // The same lock covers the format change in set_format and the check in step_frame, so neither
  // sees a half-cleared state.
  tool::auto_lock guard(frame_lock);
  frame.reset();
  converter.reset();
  format = {};
  bottom_up = false;
  color_space = 0;
}

bool ds_video_ctl::load(const tool::url& source) {
  // Reset first, so that a return at any step below leaves the control not loaded.
  loaded_state = 0;
  bool built = build_graph();
  if (!built || !media_control) return false;
  tool::ustring text = media_text(source);
  if (text.is_empty()) return false;
  // Whatever the new media's format is, it is news.
  forget_format();
  BSTR file = SysAllocStringLen(text.c_str(), UINT(text.length()));
  HRESULT result = media_control->RenderFile(file);
  // RenderFile does not take over the string, so it is freed here whatever the result.
  SysFreeString(file);
  loaded_state = SUCCEEDED(result) ? 1 : 0;
  if (FAILED(result))
    debug_printf(debug_source::dom, debug_severity::warning, "\"%s\" gives no video (0x%08X)\n", source.href.c_str(),
                 unsigned(result));
  return is_loaded();
}

void ds_video_ctl::unload() {
  if (is_loaded()) {
    media_control->Stop();
    // With the owner gone the renderer cannot bring a new format after forget_format has cleared
    // the old one.
    renderer_filter()->owner = nullptr;
    forget_format();
    loaded_state = 0;
    if (attached && view_ && element_) view_->refresh_element_area(element_, {});
  }
  // Outside the test on purpose: a failed load leaves a graph behind that was never marked as
  // loaded.
  release_interfaces();
}

// With no renderer there is nothing left to play, which counts as ended.
bool ds_video_ctl::is_ended() const { return !renderer || renderer_filter()->IsEndOfStream(); }

// The duration comes in the format the graph is seeking by and is converted to media time:
// 25,000,000 units give 2.5 seconds. 0 stands for unknown.
double ds_video_ctl::get_duration() const {
  LONGLONG duration = 0, media = 0;
  if (!is_loaded() || !seeking || FAILED(seeking->GetDuration(&duration)) ||
      FAILED(seeking->ConvertTimeFormat(&media, &TIME_FORMAT_MEDIA_TIME, duration, nullptr)))
    return 0;
  return double(media) / 10 / 1000 / 1000;
}

gool::size ds_video_ctl::get_frame_size() const {
  if (!is_loaded()) return {};
  // A bitmap header may carry a negative height to say the rows come top first; the size is the
  // same either way.
  return {std::abs(format.biWidth), std::abs(format.biHeight)};
}

// Run may return S_FALSE while the graph is still getting ready, and SUCCEEDED accepts that as
// started.
bool ds_video_ctl::play() { return is_loaded() && media_control && SUCCEEDED(media_control->Run()); }

void ds_video_ctl::stop() {
  if (is_loaded() && media_control) media_control->Stop();
}

void ds_video_ctl::rewind() {
  if (!is_loaded() || !seeking) return;
  // Position 0 is the start in every time format, so no conversion is needed as in set_position.
  LONGLONG start = 0;
  seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

bool ds_video_ctl::set_position(double seconds) {
  if (!is_loaded() || !seeking) return false;
  // Past a few thousand years the position is the end anyway.
  LONGLONG media = LONGLONG(bounded(seconds, -1e11, 1e11) * media_units_per_second), current = 0;
  if (FAILED(seeking->ConvertTimeFormat(&current, nullptr, media, &TIME_FORMAT_MEDIA_TIME))) return false;
  return SUCCEEDED(seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning));
}

// -1 means no position is available, since 0 is a valid one.
double ds_video_ctl::get_position() const {
  LONGLONG position = 0, media = 0;
  if (!is_loaded() || !seeking || FAILED(seeking->GetCurrentPosition(&position)) ||
      FAILED(seeking->ConvertTimeFormat(&media, &TIME_FORMAT_MEDIA_TIME, position, nullptr)))
    return -1;
  return double(media) / 10 / 1000 / 1000;
}

// Volume 1 is full (level 0), 0 silence (-10000, hundredths of a decibel), linear between.
bool ds_video_ctl::set_audio_volume(double volume) {
  if (!basic_audio) return false;
  // Volume 0.25 gives -10000 + 2500 = -7500, and volume 2 gives 10000, which is clamped to 0.
  // Bounding to 2 first keeps the conversion to long in range.
  double level = silent_level - std::trunc(bounded(volume, -2.0, 2.0) * silent_level);
  basic_audio->put_Volume(long(std::clamp(level, double(silent_level), 0.0)));
  return true;
}

double ds_video_ctl::get_audio_volume() const {
  long level = 0;
  if (!basic_audio || FAILED(basic_audio->get_Volume(&level))) return 0;
  // The inverse of the setter: -7500 gives 2500 / 10000 = 0.25. A missing audio face reads as
  // silence.
  return double(level - silent_level) / -silent_level;
}

bool ds_video_ctl::set_audio_balance(double balance) {
  if (!basic_audio) return false;
  // 0.5 gives 5000 and -1 gives -10000; values beyond 1 either way end at the full side.
  double b = std::trunc(bounded(balance, -2.0, 2.0) * full_balance);
  basic_audio->put_Balance(long(std::clamp(b, double(-full_balance), double(full_balance))));
  return true;
}

double ds_video_ctl::get_audio_balance() const {
  long balance = 0;
  if (!basic_audio || FAILED(basic_audio->get_Balance(&balance))) return 0;
  return double(balance) / full_balance;
}

void ds_video_ctl::on_stream_started() {
  // Set before the notification, so its handlers already see the control playing.
  // on_stream_stopped does the reverse: its handlers still see it playing, and the state drops
  // afterwards.
  playing_state = 1;
  notify_stream_started();
}

void ds_video_ctl::on_stream_stopped(int reason) {
  notify_stream_stopped(reason);
  playing_state = 0;
}

// The frame and converter are dropped even when the format is the same, but only a real difference
// posts the ready event.
HRESULT ds_video_ctl::set_format(int code, const BITMAPINFOHEADER& header, bool rgb_rows) {
  bool changed;
  {
    tool::auto_lock guard(frame_lock);
    // Must compare before the fields below are overwritten.
    changed = std::memcmp(&format, &header, sizeof header) != 0 || bottom_up != rgb_rows || color_space != code;
    format = header;
    bottom_up = rgb_rows;
    color_space = code;
    frame.reset();
    converter.reset();
  }
  // The event is posted after the lock's scope has ended, so frame_lock is not held while the view
  // is called.
  if (changed && attached && view_ && element_) {
    event_behavior ev(element_, video_ready_event);
    ev.set_source(element_);
    ev.reason = 1;
    view_->post_event(ev, false);
  }
  // S_FALSE is still a success code, so SUCCEEDED holds for it.
  return S_FALSE;
}

bool ds_video_ctl::write_frame(tool::bytes sample) {
  // The frame and converter are created together on the first sample and reset together, so a
  // present frame means its converter matches the format.
  if (!frame) {
    int w = std::abs(format.biWidth), h = std::abs(format.biHeight);
    // The product is taken in double, since 100000 by 100000 would overflow an int.
    if (w == 0 || h == 0 || double(w) * h > double(gool::max_image_pixels)) return false;
    frame = new gool::bitmap(gool::size{w, h}, false, true);
    converter = gool::make_color_space_converter(color_space, {w, h});
  }
  converter->to_bitmap(sample, frame->pixels_for_write());
  // Rows of an RGB picture with a positive height come bottom row first.
  if (bottom_up && format.biHeight > 0) frame->flip_top_bottom();
  return true;
}

// Run at each presenter step and returns the delay until the next one. Samples written between two
// steps lead to a single repaint.
uint32_t ds_video_ctl::step_frame(view* v, element* e) {
  {
    tool::auto_lock guard(frame_lock);
    // The generation tells a newly written picture from the one already shown, so an unchanged
    // frame causes no repaint.
    if (frame && frame->get_generation() != last_counter) {
      last_counter = frame->get_generation();
      if (v && e) v->refresh_element_area(e, {});
    }
  }
  // The end of the stream is noticed here by asking at each step, and streaming is stopped outside
  // frame_lock.
  if (renderer && renderer_filter()->IsEndOfStream()) renderer_filter()->StopStreaming();
  return video_step_ms;
}

bool ds_video_ctl::on_event(view* v, element* e, event& evt) {
  // The base class sees each event first and its result is what is returned; the steps below never
  // claim an event themselves.
  bool result = video_ctl::on_event(v, e, evt);
  if (evt.get_group() != event_group::behavior) return result;
  int code = evt.get_code() & ~event::handled;
  if (code == (video_start_event | event::sinking))
    start_presenting();
  else if (code == (video_stop_event | event::sinking))
    stop_presenting();
  else if (code == (video_ready_event | event::sinking) && e)
    // The element's replaced size is the frame's.
    e->request_update(v, 5);
  return result;
}

}  // namespace html::behavior
