// Fuzzes the sound decoder over any bytes (WAV, FLAC, MP3 and Ogg seeds): it opens or refuses
// them, tells a format the output can play, and reads to the end or to an error.
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "tool/audio/sound_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tool::sound_decoder decoder;
  if (!decoder.open(tool::bytes(data, size))) return 0;
  if (decoder.rate() <= 0 || decoder.channels() < 1 || decoder.channels() > 8) abort();
  float block[1024 * 8];
  const size_t frames = std::size(block) / static_cast<size_t>(decoder.channels());
  // A header may claim hours of sound: a few seconds' worth read is enough.
  for (int i = 0; i < 256; ++i) {
    size_t got = decoder.read(block, frames);
    if (got > frames) abort();
    if (got < frames) break;
  }
  return 0;
}
