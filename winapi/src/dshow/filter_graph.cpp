// The filter graph's interfaces: its filters, rendering a file into the added renderer, seeking
// in media time, and the sound's volume and balance in hundredths of a decibel.
#include "dshow/filter_graph.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/path.h"
#include "base/text.h"
#include "dshow/media_time.h"
#include "dshow/video_types.h"
#include "kernel/monotonic_clock.h"
#include "streams.h"

namespace winapi::dshow {
namespace {

// Builds a playback graph and steers it. RenderFile turns a name into a URL, opens a media_source
// on it and lets connect agree on a picture format with the first filter that has an "In" pin;
// seeking and sound levels then act on that source and the sound output. The public calls take
// lock_, while connect, position and apply_sound_levels rely on the caller holding it. A seek
// during playback halts the streaming thread, records the new position and starts a new thread
// from there.
bool is_media_time(const GUID* format) { return !format || IsEqualGUID(*format, TIME_FORMAT_MEDIA_TIME); }

// The scheme of a URL ("http"), empty for a path (a drive letter is no scheme).
std::u16string scheme_of(std::u16string_view text) {
  const size_t colon = text.find(u':');
  if (colon == std::u16string_view::npos || colon < 2) return {};
  std::u16string scheme;
  for (char16_t c : text.substr(0, colon)) {
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (!letter && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.') return {};
    // Setting bit 0x20 lowers an ASCII letter, so "HTTP" compares equal to "http" later.
    scheme += letter ? static_cast<char16_t>(c | 0x20) : c;
  }
  return scheme;
}

// Hundredths of a decibel become an amplitude factor: -2000 is -20 dB and gives 10^-1 = 0.1, and 0
// gives 1. From -10000 down the result is exact silence instead of 0.00001.
float gain_of(long level) { return level <= -10000 ? 0.0f : static_cast<float>(std::pow(10.0, level / 2000.0)); }

}  // namespace

// A new graph starts with one reference, which passes to the caller.
HRESULT create_filter_graph(IUnknown** object) {
  *object = static_cast<IFilterGraph2*>(new filter_graph());
  return S_OK;
}

filter_graph::filter_graph() : sample_(new media_sample()) {}

filter_graph::~filter_graph() {
  // The streaming thread uses the sample, the source and the pin, and a std::thread destroyed
  // while joinable ends the process, so the thread is joined before anything is released.
  Stop();
  for (const com::ref<IBaseFilter>& f : filters_) f->JoinFilterGraph(nullptr, nullptr);
  sample_->Release();
}

HRESULT filter_graph::QueryInterface(REFIID id, void** out) {
  if (!out) return E_POINTER;
  IUnknown* face = nullptr;
  // Four interface bases each bring an IUnknown; answering it through IFilterGraph2 alone keeps
  // the object's identity the same for each query.
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IFilterGraph) || IsEqualIID(id, IID_IFilterGraph2))
    face = static_cast<IFilterGraph2*>(this);
  else if (IsEqualIID(id, IID_IMediaControl))
    face = static_cast<IMediaControl*>(this);
  else if (IsEqualIID(id, IID_IMediaSeeking))
    face = static_cast<IMediaSeeking*>(this);
  else if (IsEqualIID(id, IID_IBasicAudio))
    face = static_cast<IBasicAudio*>(this);
  return com::hand_out(face, out);
}

ULONG filter_graph::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT filter_graph::AddFilter(IBaseFilter* filter, LPCWSTR name) {
  if (!filter) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  filters_.emplace_back(filter);
  return filter->JoinFilterGraph(this, name);
}

HRESULT filter_graph::RemoveFilter(IBaseFilter* filter) {
  if (!filter) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  // The streaming thread calls into the renderer without taking lock_, so filters leave a stopped
  // graph only. Reaching the end of the file does not clear running_; Stop does.
  if (running_) return VFW_E_WRONG_STATE;
  const auto found = std::find_if(filters_.begin(), filters_.end(), [&](const auto& f) { return f.get() == filter; });
  if (found == filters_.end()) return VFW_E_NOT_FOUND;
  filter->JoinFilterGraph(nullptr, nullptr);
  filters_.erase(found);
  return S_OK;
}

HRESULT filter_graph::RenderFile(BSTR file) {
  if (!file) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  // A graph renders one file in its life; after a failed attempt source_ is empty and another may
  // be tried.
  if (source_) return VFW_E_WRONG_STATE;
  const std::u16string_view text(file, SysStringLen(file));
  // A BSTR carries its length and may contain a null, at which the C string given to FFmpeg would
  // end early.
  if (text.find(u'\0') != std::u16string_view::npos) return E_INVALIDARG;
  const std::u16string scheme = scheme_of(text);
  const bool remote = scheme == u"http" || scheme == u"https";
  std::string url;
  if (remote) {
    url = to_utf8(text);
  } else if (scheme.empty() || scheme == u"file") {
    // The path as the program wrote it, with "\" separators.
    std::u16string path(text);
    std::replace(path.begin(), path.end(), u'\\', u'/');
    std::u16string absolute;
    std::string posix;
    if (!absolute_path(path, absolute) || !to_posix_path(absolute, posix)) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    // The explicit protocol keeps a colon inside the path from being read as the end of another
    // protocol's name.
    url = "file:" + posix;
  } else {
    return VFW_E_UNKNOWN_FILE_TYPE;
  }
  IPin* pin = nullptr;
  for (const com::ref<IBaseFilter>& f : filters_)
    if (f->FindPin(u"In", &pin) == S_OK) break;
  if (!pin) return VFW_E_CANNOT_RENDER;
  // FindPin handed over a reference; adopting it releases the pin on the early returns below.
  com::ref<IPin> held = com::ref<IPin>::adopt(pin);
  auto source = std::make_unique<media_source>();
  HRESULT result = source->open(url, remote);
  if (FAILED(result)) return result;
  // The source is stored before connecting because connect reads its format and size from the
  // member; a failure there takes it out again.
  source_ = std::move(source);
  result = connect(pin);
  if (FAILED(result)) {
    source_.reset();
    return result;
  }
  pin_ = held;
  position_ = 0;
  // A newly opened source already stands at its beginning, so the first Run needs no seek.
  seek_pending_ = false;
  ended_ = false;
  return S_OK;
}

HRESULT filter_graph::connect(IPin* pin) {
  IMemInputPin* input = nullptr;
  if (FAILED(pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&input)))) return VFW_E_CANNOT_RENDER;
  input_ = com::ref<IMemInputPin>::adopt(input);
  // The decoded subtype first, RGB32 converted last.
  const AVPixelFormat decoded = source_->decoded_format();
  AVPixelFormat offers[2] = {decoded, rgb32_format};
  // Starting at 1 leaves RGB32 as the one offer, when the decoded format has no subtype or is
  // RGB32 itself and would be offered twice.
  const int first = has_subtype(decoded) && decoded != rgb32_format ? 0 : 1;
  for (int i = first; i < 2; ++i) {
    CMediaType type;
    if (!make_video_type(offers[i], source_->width(), source_->height(), source_->frame_time(), type)) continue;
    // QueryAccept refuses with S_FALSE, which FAILED would let through.
    if (pin->QueryAccept(&type) != S_OK || FAILED(pin->ReceiveConnection(nullptr, &type))) continue;
    // From here the source converts its pictures whenever the accepted format differs from the
    // decoded one.
    source_->set_picture_format(offers[i]);
    return S_OK;
  }
  // Dropping the input again makes the graph count as unconnected.
  input_ = com::ref<IMemInputPin>();
  return VFW_E_CANNOT_RENDER;
}

HRESULT filter_graph::GetDuration(LONGLONG* duration) {
  if (!duration) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  if (!source_) return VFW_E_NOT_CONNECTED;
  *duration = source_->duration();
  return S_OK;
}

// Called with lock_ held and, once ended or running, with a source present. The clock's
// nanoseconds become 100 ns units: from a base of 20000000 (2 s), 500000000 ns later the position
// is 25000000 (2.5 s), capped at the duration. The end is tested first because running_ stays true
// after the last picture, until Stop.
int64_t filter_graph::position() const {
  if (ended_) return source_->duration();
  if (!running_) return position_;
  return std::min(source_->duration(), base_ + (monotonic_ns() - start_ns_) / 100);
}

HRESULT filter_graph::GetCurrentPosition(LONGLONG* current) {
  if (!current) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  if (!source_) return VFW_E_NOT_CONNECTED;
  *current = position();
  return S_OK;
}

HRESULT filter_graph::ConvertTimeFormat(LONGLONG* target, const GUID* target_format, LONGLONG source,
                                        const GUID* source_format) {
  if (!target) return E_POINTER;
  // A null format stands for media time, so the one conversion accepted is from media time to
  // itself.
  if (!is_media_time(target_format) || !is_media_time(source_format)) return E_INVALIDARG;
  *target = source;
  return S_OK;
}

HRESULT filter_graph::SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG* stop, DWORD stop_flags) {
  // The two low bits hold the kind of positioning: 0 leaves the position alone, 1 is absolute, 2
  // relative. The higher bits are ignored.
  const DWORD how = current_flags & 3;
  if ((how && !current) || (stop_flags & 3 && !stop)) return E_POINTER;
  // Playing up to a stop position is not offered.
  if (how > AM_SEEKING_RelativePositioning || stop_flags & 3) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(lock_);
  if (!source_) return VFW_E_NOT_CONNECTED;
  if (!how) return S_OK;
  const int64_t from = how == AM_SEEKING_RelativePositioning ? position() : 0;
  // A move of -80000000 from 50000000 would land before the start and gives 0; one past the end
  // gives the duration.
  const int64_t target = std::clamp<int64_t>(time_sum(from, *current), 0, source_->duration());
  const bool was_running = running_;
  if (was_running) {
    // The thread is joined before the flush, so no Receive is under way, and the flush then clears
    // the renderer's end of stream.
    halt_streaming();
    pin_->BeginFlush();
    pin_->EndFlush();
  }
  position_ = target;
  // The source itself moves in start_streaming; while the graph is stopped, several seeks in a row
  // cost one move at the next Run.
  seek_pending_ = true;
  // Left set, this would make position() go on reporting the duration.
  ended_ = false;
  if (was_running) {
    start_streaming();
    // A renderer that left streaming at the end of the stream streams again.
    for (const com::ref<IBaseFilter>& f : filters_) f->Run(0);
  }
  return S_OK;
}

// Also called by start_streaming once the output opens, so levels set before the first Run take
// effect then.
void filter_graph::apply_sound_levels() {
  sound_.set_volume(gain_of(volume_));
  // A positive balance turns the left channel down, a negative one the right.
  const float other = gain_of(-std::abs(balance_));
  // A balance of 2000 gives other = 0.1 and a result of 0.9; -2000 gives -0.9, and 10000 gives 1,
  // the left channel silent.
  sound_.set_balance(balance_ > 0 ? 1.0f - other : balance_ < 0 ? other - 1.0f : 0.0f);
}

HRESULT filter_graph::put_Volume(long volume) {
  // Values out of range are refused, not clamped, and the former volume stays.
  if (volume < -10000 || volume > 0) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(lock_);
  volume_ = volume;
  apply_sound_levels();
  return S_OK;
}

HRESULT filter_graph::get_Volume(long* volume) {
  if (!volume) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  *volume = volume_;
  return S_OK;
}

HRESULT filter_graph::put_Balance(long balance) {
  if (balance < -10000 || balance > 10000) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(lock_);
  balance_ = balance;
  apply_sound_levels();
  return S_OK;
}

HRESULT filter_graph::get_Balance(long* balance) {
  if (!balance) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  *balance = balance_;
  return S_OK;
}

}  // namespace winapi::dshow
