// Image fixtures for the reader and writer tests: files made at test time by the image tools
// in a temporary folder, and a small PNG and animated-PNG writer for the chunk layouts the
// tools do not produce (dispose "previous", blend "over", frame offsets, odd delays).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gool/image.h"
#include "tool/text/slice.h"

namespace image_test {

using byte_vector = std::vector<uint8_t>;

class temp_folder {
public:
  temp_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velko-images-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~temp_folder() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

  // Runs a shell command in the folder; true when it succeeds.
  bool run(const std::string& command) const {
    return std::system(("cd '" + path_.string() + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
  }
  byte_vector read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return byte_vector(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void write(const std::string& name, const byte_vector& bytes) const {
    std::ofstream(file(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

private:
  std::filesystem::path path_;
};

inline tool::bytes as_bytes(const byte_vector& v) { return tool::bytes(v.data(), v.size()); }

// The image that the reader chain makes of the bytes, named "mem:x".
inline tool::handle<gool::image> decode(const byte_vector& bytes) {
  return gool::image::create_from_bytes(as_bytes(bytes), tool::chars("mem:x"), nullptr);
}

// ImageMagick by its full path: another "convert" may come first on PATH.
inline const std::string magick = "/usr/bin/convert";

inline void put_u32(byte_vector& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

inline void put_chunk(byte_vector& out, const char* type, const byte_vector& data) {
  put_u32(out, uint32_t(data.size()));
  size_t from = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put_u32(out, uint32_t(crc32(0, out.data() + from, uInt(out.size() - from))));
}

// The raw BGRA package of the pixel bytes.
inline byte_vector bgra_package(uint32_t width, uint32_t height, const byte_vector& pixels) {
  byte_vector out = {'B', 'G', 'R', 'A'};
  put_u32(out, width);
  put_u32(out, height);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// Straight RGBA pixels, rows top first.
struct rgba_image {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB
};

inline rgba_image solid(uint32_t width, uint32_t height, uint32_t argb) {
  return {width, height, std::vector<uint32_t>(size_t(width) * height, argb)};
}

// The zlib stream of the image's scanlines (filter 0, 8-bit RGBA).
inline byte_vector compressed_rows(const rgba_image& img) {
  byte_vector raw;
  for (uint32_t y = 0; y < img.height; ++y) {
    raw.push_back(0);
    for (uint32_t x = 0; x < img.width; ++x) {
      uint32_t p = img.pixels[size_t(y) * img.width + x];
      raw.insert(raw.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    }
  }
  uLongf size = compressBound(uLong(raw.size()));
  byte_vector out(size);
  compress(out.data(), &size, raw.data(), uLong(raw.size()));
  out.resize(size);
  return out;
}

inline byte_vector header_data(uint32_t width, uint32_t height) {
  byte_vector h;
  put_u32(h, width);
  put_u32(h, height);
  h.insert(h.end(), {8, 6, 0, 0, 0});
  return h;
}

inline const byte_vector png_signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct apng_frame {
  rgba_image img;
  uint32_t x = 0, y = 0;
  uint16_t delay_num = 1, delay_den = 10;
  uint8_t dispose = 0, blend = 0;
};

// An animated PNG whose default image is frame 0 (or, with a separate default image, is not
// part of the animation).
inline byte_vector make_apng(uint32_t width, uint32_t height, const std::vector<apng_frame>& frames, uint32_t plays,
                             const rgba_image* separate_default = nullptr) {
  byte_vector out = png_signature;
  put_chunk(out, "IHDR", header_data(width, height));
  byte_vector actl;
  put_u32(actl, uint32_t(frames.size()));
  put_u32(actl, plays);
  put_chunk(out, "acTL", actl);
  uint32_t sequence = 0;
  auto control = [&](const apng_frame& f) {
    byte_vector c;
    put_u32(c, sequence++);
    put_u32(c, f.img.width);
    put_u32(c, f.img.height);
    put_u32(c, f.x);
    put_u32(c, f.y);
    c.insert(c.end(), {uint8_t(f.delay_num >> 8), uint8_t(f.delay_num), uint8_t(f.delay_den >> 8),
                       uint8_t(f.delay_den), f.dispose, f.blend});
    put_chunk(out, "fcTL", c);
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    if (i == 0 && !separate_default) {
      control(frames[0]);
      put_chunk(out, "IDAT", compressed_rows(frames[0].img));
      continue;
    }
    if (i == 0) put_chunk(out, "IDAT", compressed_rows(*separate_default));
    control(frames[i]);
    byte_vector data;
    put_u32(data, sequence++);
    byte_vector rows = compressed_rows(frames[i].img);
    data.insert(data.end(), rows.begin(), rows.end());
    put_chunk(out, "fdAT", data);
  }
  put_chunk(out, "IEND", {});
  return out;
}

inline byte_vector make_png(const rgba_image& img) {
  byte_vector out = png_signature;
  put_chunk(out, "IHDR", header_data(img.width, img.height));
  put_chunk(out, "IDAT", compressed_rows(img));
  put_chunk(out, "IEND", {});
  return out;
}

// A GIF of 1 x 1 frames over a two-colour table (index 0 red, 1 blue), each frame showing the
// given index for `delay` hundredths of a second; a loop count of 0 writes no loop extension.
inline byte_vector make_gif(const std::vector<int>& frames, uint16_t delay, int loops = -1) {
  byte_vector out = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 255};
  if (loops >= 0)
    out.insert(out.end(), {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1,
                           uint8_t(loops), uint8_t(loops >> 8), 0});
  for (int index : frames) {
    out.insert(out.end(), {0x21, 0xF9, 4, 0, uint8_t(delay), uint8_t(delay >> 8), 0, 0});
    out.insert(out.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0});
    // LZW, minimum code size 2: clear, the index, end.
    out.insert(out.end(), {2, 2, uint8_t(index ? 0x4C : 0x44), 1, 0});
  }
  out.push_back(0x3B);
  return out;
}

}  // namespace image_test
