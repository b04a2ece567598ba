// The oracles of the video tests, run on the same fixture: ffmpeg's decoding of its pictures,
// ffprobe's duration, and how near two BGRx pictures are.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/build_tree.h"
#include "support/run_program.h"

namespace winapi_test {

// ffmpeg's decoding of a fixture's video in a pixel format, frame after frame; with a filter
// chain, the decoded pictures pass through it first (ffmpeg converts some formats and odd sizes
// to BGRA along paths that interpolate the chroma, where the even-sized planar path does not).
inline std::string ffmpeg_pictures(const std::string& fixture, const char* pix_fmt, const char* filters = nullptr) {
  std::vector<std::string> arguments = {"-v", "error", "-i", media_fixture_path(fixture)};
  if (filters) arguments.insert(arguments.end(), {"-vf", filters});
  arguments.insert(arguments.end(), {"-f", "rawvideo", "-pix_fmt", pix_fmt, "-"});
  return run_program("/usr/bin/ffmpeg", arguments).output;
}

inline double ffprobe_seconds(const std::string& fixture) {
  const std::string out = run_program("/usr/bin/ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of",
                                                          "csv=p=0", media_fixture_path(fixture)})
                              .output;
  return std::stod(out);
}

// Peak signal-to-noise ratio of the colour bytes of BGRx pictures (the fourth byte ignored).
inline double psnr(const uint8_t* a, const uint8_t* b, size_t pixels) {
  double sum = 0;
  for (size_t i = 0; i < pixels * 4; ++i) {
    if (i % 4 == 3) continue;
    const double d = double(a[i]) - double(b[i]);
    sum += d * d;
  }
  const double mse = sum / double(pixels * 3);
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace winapi_test
