// libsndfile over the bytes: its virtual input reads them in place.
#include "tool/audio/sound_decoder.h"

#include <sndfile.h>

#include <cstring>

#include "tool/os/func_proxy.h"

namespace tool {
namespace {

// Decodes a sound by handing libsndfile five callbacks that treat data_ as a file, with at_ as its
// position. The library gets the decoder itself as the callbacks' user pointer, so open sets data_
// and at_ before the library's own open, which already reads through them. A non-null file_ marks
// an open sound and implies that the calls were bound, which is why read and close use them
// without a check.
constexpr const char* sndfile_library_name = "libsndfile.so.1";

struct sndfile_calls {
  func_proxy<SNDFILE*(SF_VIRTUAL_IO*, int, SF_INFO*, void*)> open_virtual{sndfile_library_name, "sf_open_virtual"};
  func_proxy<sf_count_t(SNDFILE*, float*, sf_count_t)> readf_float{sndfile_library_name, "sf_readf_float"};
  func_proxy<int(SNDFILE*)> close{sndfile_library_name, "sf_close"};
};

// The calls, bound once; null when the library or one of them is missing.
const sndfile_calls* sndfile_bound() {
  static sndfile_calls calls;
  // Evaluated once per process, so a failed binding is not tried again.
  static const bool bound = calls.open_virtual.bind() && calls.readf_float.bind() && calls.close.bind();
  return bound ? &calls : nullptr;
}

// The decoder's channel limit: what the output plays.
constexpr int sndfile_most_channels = 8;

}  // namespace

bool sound_decoder::open(bytes data) {
  close();
  const sndfile_calls* calls = sndfile_bound();
  if (!calls || data.empty()) return false;
  data_ = data;
  at_ = 0;
  SF_VIRTUAL_IO io{data_length, data_seek, data_read, data_write, data_tell};
  SF_INFO info{};
  SNDFILE* file = calls->open_virtual(&io, SFM_READ, &info, this);
  if (!file) return false;
  if (info.channels < 1 || info.channels > sndfile_most_channels || info.samplerate <= 0 || info.frames < 0) {
    // file_ is not set yet, so close() would skip this handle.
    calls->close(file);
    return false;
  }
  file_ = file;
  rate_ = info.samplerate;
  channels_ = info.channels;
  frames_ = static_cast<uint64_t>(info.frames);
  return true;
}

size_t sound_decoder::read(float* out, size_t count) {
  if (!file_ || count == 0) return 0;
  // The count is in frames: out must hold count times channels_ floats.
  sf_count_t got = sndfile_bound()->readf_float(static_cast<SNDFILE*>(file_), out, static_cast<sf_count_t>(count));
  return got > 0 ? static_cast<size_t>(got) : 0;
}

void sound_decoder::close() {
  if (!file_) return;
  sndfile_bound()->close(static_cast<SNDFILE*>(file_));
  file_ = nullptr;
  rate_ = channels_ = 0;
  frames_ = 0;
}

int64_t sound_decoder::data_length(void* self) { return static_cast<int64_t>(static_cast<sound_decoder*>(self)->data_.length); }

int64_t sound_decoder::data_seek(int64_t offset, int whence, void* self) {
  auto* d = static_cast<sound_decoder*>(self);
  const int64_t length = static_cast<int64_t>(d->data_.length);
  const int64_t base = whence == SEEK_CUR ? d->at_ : whence == SEEK_END ? length : 0;
  // Keeps at_ within 0 to length and leaves it unmoved on refusal. With length 100 and at_ 40,
  // SEEK_CUR by 60 gives 100, while 61 gives -1.
  if ((offset < 0 && -offset > base) || (offset > 0 && offset > length - base)) return -1;
  d->at_ = base + offset;
  return d->at_;
}

int64_t sound_decoder::data_read(void* out, int64_t count, void* self) {
  auto* d = static_cast<sound_decoder*>(self);
  const int64_t left = static_cast<int64_t>(d->data_.length) - d->at_;
  // With 10 bytes left, a request for 64 yields 10 and the next one 0, the end of the data.
  const int64_t n = count < 0 ? 0 : count < left ? count : left;
  if (n > 0) std::memcpy(out, d->data_.start + d->at_, static_cast<size_t>(n));
  d->at_ += n;
  return n;
}

// The sound is opened with SFM_READ, so nothing is ever stored.
int64_t sound_decoder::data_write(const void*, int64_t, void*) { return 0; }

int64_t sound_decoder::data_tell(void* self) { return static_cast<sound_decoder*>(self)->at_; }

}  // namespace tool
