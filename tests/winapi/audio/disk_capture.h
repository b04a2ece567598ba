// What the sound output plays, caught through SDL's disk driver, which writes the device's samples
// to a file. The driver is the process's from the first capture on (SDL picks it once); each
// capture names its own file, read once the device closed.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace winapi_test {

class disk_capture {
 public:
  disk_capture() {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file().c_str(), 1);
  }
  std::string file() const { return (folder_.path() / "played.raw").string(); }
  std::string bytes() const {
    std::ifstream in(file(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::vector<int16_t> samples() const {
    const std::string bytes = this->bytes();
    std::vector<int16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return out;
  }
  // The samples of a device opened for 32-bit floats.
  std::vector<float> floats() const {
    const std::string bytes = this->bytes();
    std::vector<float> out(bytes.size() / sizeof(float));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
  }
  // The played samples from the first frame that is not silent (the driver writes silence
  // before and after the queue), `frames` frames of `channels`, or fewer when the file ends.
  std::vector<int16_t> sounded(size_t frames, int channels) const {
    std::vector<int16_t> all = samples();
    size_t first = 0;
    while (first < all.size() && all[first] == 0) ++first;
    first -= first % static_cast<size_t>(channels);
    const size_t end = std::min(all.size(), first + frames * static_cast<size_t>(channels));
    return first < end ? std::vector<int16_t>(all.begin() + static_cast<long>(first), all.begin() + static_cast<long>(end))
                       : std::vector<int16_t>();
  }

 private:
  temp_folder folder_;
};

}  // namespace winapi_test
