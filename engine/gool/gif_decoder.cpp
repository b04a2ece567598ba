// GIF files: the signature, the logical screen with its global colour table (or a default
// palette), then blocks up to the trailer: extensions (graphic control, the looping
// application block, comments, plain text) and images. Each image's LZW data is decoded into
// colour indices row by row and turned into a bitmap of opaque colours, with the transparent
// index (when there is one) as clear pixels. A frame reaching past the screen keeps the part
// on it: rows are decoded at their stored width and cut, so that the picture stays whole.
//
// Images are bounded by area as well as by side: the screen, each stored frame and all frames
// together may hold at most max_image_pixels, so a small file cannot claim gigabytes, and each
// frame's pixels come out of the decoded-image budget before they are made. Index rows are kept
// as they are decoded, so memory follows the data actually present.
#include "gool/gif_decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "gool/animated_image.h"
#include "gool/bitmap.h"
#include "gool/gif_lzw.h"
#include "gool/gif_reader.h"
#include "gool/image_reader.h"

namespace gool::gif {
namespace {

constexpr int default_delay = 10;  // hundredths of a second

struct palette {
  argb colours[256];
};

// Bits 0, 1 and 2 of each pattern select red, green and blue.
constexpr uint8_t default_channel_patterns[8] = {0, 7, 1, 2, 4, 3, 5, 6};

palette make_default_palette() {
  palette p;
  for (int i = 0; i < 256; ++i) {
    int f = default_channel_patterns[i % 8];
    int level = i < 248 ? (255 - i) & 0xF8 : 4;
    p.colours[i] = make_argb(f & 1 ? level : 0, f & 2 ? level : 0, f & 4 ? level : 0);
  }
  return p;
}

// count entries of R, G, B; the entries after them are black.
bool read_palette(reader& in, int count, palette& p) {
  tool::bytes rgb;
  if (!in.take(size_t(count) * 3, rgb)) return false;
  for (int i = 0; i < 256; ++i)
    p.colours[i] = i < count ? make_argb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]) : make_argb(0, 0, 0);
  return true;
}

// The graphic control extension in force for the next image.
struct graphic_control {
  int transparent = -1;
  int delay = -1;
  int user_input = -1;
  int disposal = 0;
};

// Row r of the stream as a row of the image: interlaced images come in four passes
// (every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1).
int interlaced_row(int r, int height) {
  static const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    int rows = height > starts[pass] ? (height - starts[pass] + steps[pass] - 1) / steps[pass] : 0;
    if (r < rows) return starts[pass] + r * steps[pass];
    r -= rows;
  }
  return height;
}

// One image descriptor: the stored rectangle and the part of it inside the screen.
struct frame_layout {
  int left, top, stored_width, stored_height;
  int width, height;  // clamped to the screen
  bool interlaced;
  int stream_row_image(int r) const { return interlaced ? interlaced_row(r, stored_height) : r; }
};

class file_decoder {
public:
  explicit file_decoder(tool::bytes data) : in_(data) {}

  bool run(tool::handle<animated_image>& out) {
    if (!read_screen()) return false;
    for (;;) {
      int block = in_.byte();
      if (block < 0) return finish(out, false);
      if (block == 0x21) {
        int label = in_.byte();
        if (label < 0 || !read_extension(label)) return finish(out, true);
      } else if (block == 0x2C) {
        if (!read_frame()) return false;
        previous_disposal_ = control_.disposal;
        control_ = {};
      } else {
        return finish(out, true);
      }
    }
  }

private:
  bool finish(tool::handle<animated_image>& out, bool apply_loop_count) {
    if (!image_) return false;
    if (apply_loop_count && loop_count_ >= 0) image_->set_loop_count(uint32_t(loop_count_));
    image_->decoded = std::move(share_);
    out = image_;
    return true;
  }

  bool read_screen() {
    static const uint8_t gif87a[6] = {'G', 'I', 'F', '8', '7', 'a'}, gif89a[6] = {'G', 'I', 'F', '8', '9', 'a'};
    tool::bytes header;
    if (!in_.take(13, header)) return false;
    if (std::memcmp(header.start, gif87a, 6) != 0 && std::memcmp(header.start, gif89a, 6) != 0) return false;
    screen_ = {reader::u16(header, 6), reader::u16(header, 8)};
    if (uint64_t(screen_.width) * uint64_t(screen_.height) > max_image_pixels) return false;
    uint8_t packed = header[10];
    global_count_ = 2 << (packed & 7);
    if (packed & 0x80) return read_palette(in_, global_count_, global_);
    global_ = make_default_palette();
    return true;
  }

  // False when the label is unknown, which ends the file.
  bool read_extension(int label) {
    tool::bytes first;
    switch (label) {
      case 0xF9: {
        int n = in_.sub_block(first);
        if (n >= 4) read_graphic_control(first);
        if (n > 0) in_.skip_sub_blocks();
        return true;
      }
      case 0xFF: {
        static const uint8_t netscape[11] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        int n = in_.sub_block(first);
        if (n == 11 && std::memcmp(first.start, netscape, 11) == 0) {
          tool::bytes loop;
          n = in_.sub_block(loop);
          if (n == 3 && loop[0] == 1) loop_count_ = reader::u16(loop, 1);
        }
        if (n > 0) in_.skip_sub_blocks();
        return true;
      }
      case 0x01: control_ = {}; [[fallthrough]];
      case 0xFE: in_.skip_sub_blocks(); return true;
      default: in_.skip_sub_blocks(); return false;
    }
  }

  void read_graphic_control(tool::bytes b) {
    uint8_t packed = b[0];
    control_.disposal = (packed >> 2) & 7;
    control_.user_input = (packed >> 1) & 1;
    control_.delay = reader::u16(b, 1);
    if (packed & 1) control_.transparent = b[3];
  }

  bool read_layout(frame_layout& f, uint8_t& packed) {
    tool::bytes d;
    if (!in_.take(9, d)) return false;
    f.left = std::min<int>(reader::u16(d, 0), screen_.width);
    f.top = std::min<int>(reader::u16(d, 2), screen_.height);
    f.stored_width = reader::u16(d, 4);
    f.stored_height = reader::u16(d, 6);
    f.width = std::min(f.stored_width, screen_.width - f.left);
    f.height = std::min(f.stored_height, screen_.height - f.top);
    packed = d[8];
    f.interlaced = packed & 0x40;
    uint64_t area = uint64_t(f.width) * uint64_t(f.height);
    frame_pixels_ += area;
    return area > 0 && uint64_t(f.stored_width) * uint64_t(f.stored_height) <= max_image_pixels &&
           frame_pixels_ <= max_image_pixels;
  }

  bool read_frame() {
    frame_layout f;
    uint8_t packed;
    if (!read_layout(f, packed) || !share_.add(uint64_t(f.width), uint64_t(f.height))) return false;
    palette local;
    const palette* colours = &global_;
    unsigned colour_count = unsigned(global_count_);
    if (packed & 0x80) {
      colour_count = 2u << (packed & 7);
      if (!read_palette(in_, int(colour_count), local)) return false;
      colours = &local;
    }
    // Data that ends before the minimum code size reads as a frame of index 0.
    int m = in_.byte();
    if (m >= 0 && !read_indices(f, m, colour_count)) return false;
    tool::handle<bitmap> bmp = make_bitmap(f, *colours, m < 0);
    return bmp && add_frame(f, bmp.ptr());
  }

  bool read_indices(const frame_layout& f, int m, unsigned colour_count) {
    if (!lzw_) lzw_.reset(new (std::nothrow) lzw_state);
    if (!lzw_ || !lzw_begin(*lzw_, m)) return false;
    indices_.clear();
    bool whole = f.width == f.stored_width && f.height == f.stored_height;
    if (!(whole ? read_all_rows(f, colour_count) : read_visible_rows(f, colour_count))) return false;
    lzw_skip_rest(*lzw_, in_);
    return true;
  }

  // A frame inside the screen: every row, in chunks that grow with the data actually present.
  bool read_all_rows(const frame_layout& f, unsigned colour_count) {
    const size_t total = size_t(f.width) * size_t(f.height);
    for (size_t done = 0; done < total;) {
      size_t n = std::min(total - done, std::max(done, size_t(1) << 16));
      indices_.resize(done + n);
      if (!lzw_decode(*lzw_, in_, indices_.data() + done, n, colour_count)) return false;
      done += n;
    }
    return true;
  }

  // A frame reaching past the screen: stream rows up to the last one that lands on it, keeping
  // the visible part of each such row, in stream order.
  bool read_visible_rows(const frame_layout& f, unsigned colour_count) {
    int last_row = 0;
    for (int r = 0; r < f.stored_height; ++r)
      if (f.stream_row_image(r) < f.height) last_row = r;
    row_.resize(size_t(f.stored_width));
    for (int r = 0; r <= last_row; ++r) {
      if (!lzw_decode(*lzw_, in_, row_.data(), row_.size(), colour_count)) return false;
      if (f.stream_row_image(r) < f.height) indices_.insert(indices_.end(), row_.begin(), row_.begin() + f.width);
    }
    return true;
  }

  tool::handle<bitmap> make_bitmap(const frame_layout& f, const palette& colours, bool all_zero) {
    argb words[256];
    std::copy(std::begin(colours.colours), std::end(colours.colours), words);
    if (control_.transparent >= 0) words[control_.transparent] = 0;
    tool::handle<bitmap> bmp(new (std::nothrow) bitmap(size{f.width, f.height}, control_.transparent >= 0, false));
    if (!bmp) return nullptr;
    // Every row of the frame is written below, so the storage is not filled first.
    tool::tslice<argb> px = bmp->pixels_for_overwrite();
    if (px.length != size_t(f.width) * size_t(f.height)) return nullptr;
    if (all_zero) {
      std::fill(px.begin(), px.end(), words[0]);
      return bmp;
    }
    const uint8_t* src = indices_.data();
    for (int r = 0; src < indices_.data() + indices_.size(); ++r) {
      int y = f.stream_row_image(r);
      if (y >= f.height) continue;
      argb* dst = px.start + size_t(y) * size_t(f.width);
      for (int x = 0; x < f.width; ++x) dst[x] = words[src[x]];
      src += f.width;
    }
    return bmp;
  }

  bool add_frame(const frame_layout& f, bitmap* bmp) {
    int disposal_before = previous_disposal_;
    if (!image_) {
      image_ = new (std::nothrow) animated_image(screen_, 0);
      if (!image_) return false;
      disposal_before = 0;
    }
    // A frame without a graphic control has delay -1: the word 0xFFFFFFF6, which the
    // animation reads as unsigned and caps.
    int32_t hundredths = control_.delay != 0 ? control_.delay : default_delay;
    uint32_t delay = uint32_t(hundredths * 10);
    return image_->add_frame(bmp, delay, disposal_before, point{f.left, f.top}, 0);
  }

  reader in_;
  size screen_;
  palette global_;
  int global_count_ = 0;
  graphic_control control_;
  int previous_disposal_ = 0;
  int loop_count_ = -1;
  uint64_t frame_pixels_ = 0;
  tool::handle<animated_image> image_;
  decoded_share share_;  // the frames' pixels
  std::unique_ptr<lzw_state> lzw_;
  std::vector<uint8_t> indices_, row_;
};

}  // namespace

bool decode(tool::bytes data, tool::handle<animated_image>& out) {
  out = nullptr;
  return file_decoder(data).run(out);
}

}  // namespace gool::gif
