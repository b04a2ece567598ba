// gool::bitmap: the raster image, the one class that owns pixels. Pixels are premultiplied
// 0xAARRGGBB words, rows top first without gaps, in storage that copies share until one of
// them writes; every write goes through pixels_for_write, which bumps the change count that
// back ends compare with their device copies.
#pragma once

#include <atomic>
#include <cstdint>

#include "gool/image.h"
#include "tool/containers/array.h"
#include "tool/memory_blob.h"
#include "tool/text/slice.h"

struct HBITMAP__;
struct HICON__;
struct _IMAGELIST;

namespace gool {

class color_space_converter;
class dib32;

struct image::image_data {
  int width = 0;
  int height = 0;
  tool::array<uint8_t> rgba;
};

// The pixels for writing with the bitmap's size; empty when the storage does not match it.
struct pixel_view {
  argb* pixels = nullptr;
  int width = 0;
  int height = 0;
};

class bitmap : public image {
public:
  // A back end's device copy, made from the change count it stores.
  class link : public tool::resource {
  public:
    uint32_t generation = 0;
  };

  bitmap(size sz, bool with_alpha, bool allocate);
  bitmap(const bitmap& other);
  bitmap(const dib32& dib, bool with_alpha);
  bitmap(HBITMAP__* hbitmap, bool with_alpha);
  explicit bitmap(const image_data& data, bool with_alpha = true);
  // Straight R, G, B, A bytes of the rectangle clipped to the bitmap, drawn through the
  // application's bits surface; empty when the rectangle misses the bitmap or nothing draws.
  image_data to_image_data(rect area);
  ~bitmap() override;
  bitmap& operator=(const bitmap&) = delete;

  tool::chars get_type_name() const override;
  tool::handle<image> create_blank(size sz) override;
  bool is_valid() override;
  bool has_alpha() const override { return alpha_; }
  tool::handle<image> get_drawable(const void*, size) override { return this; }
  tool::handle<bitmap> render_to_bitmap(const void*, size) override { return this; }
  bool get_uniform_color(rect area, argb& color) override;
  size get_size() const override { return {width_, height_}; }
  void drop_caches() override;
  void fill(argb color) override;
  bool is_bitmap() const override { return true; }
  tool::handle<image> get_filtered(image_filter* chain) override;
  tool::handle<image> get_mirrored() override;
  tool::handle<image> get_transposed() override;
  uint32_t get_generation() const override { return changes_.load(); }
  tool::bytes get_encoded_bytes() override;
  virtual pixel_view get_pixel_view();

  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t serial() const { return serial_; }

  // For reading; allocates the storage on first use. Empty when memory runs out.
  tool::slice<argb> pixels();
  // Own, unshared storage for writing; counts a change.
  tool::tslice<argb> pixels_for_write();
  // The same for a caller that writes every pixel: fresh storage is not filled first.
  tool::tslice<argb> pixels_for_overwrite();
  // Copies the words into the bitmap's own storage when they are exactly width x height.
  bool set_pixels(tool::slice<argb> words);
  // Uses storage of exactly width x height words as the pixels: shared with its other
  // holders, or memory owned elsewhere (tool::ext_blob); either is copied before a write.
  // New pixels count as a change.
  void adopt_storage(tool::memory_blob* storage);
  // A negative index counts from the last row; outside the storage, the empty slice.
  tool::slice<argb> row(int index);
  tool::tslice<argb> row_for_write(int index);
  // A frame of a packed format with rows `stride` bytes apart, one row per bitmap row as far
  // as the source goes; false, and nothing written, for a format without a pixel size or a
  // stride shorter than a row of it.
  bool convert_rows(tool::bytes source, int stride, color_space_converter& converter);
  void copy_from(point dst, bitmap& src, rect src_area);
  // The same from a block of words_size pixel words, rows without gaps; nothing when the
  // words are fewer than the block.
  void copy_from(point dst, tool::slice<argb> words, size words_size, rect src_area);
  void blend_from(point dst, bitmap& src, rect src_area);

  // Orientation changes in place; the vertical flip goes by three names.
  void flip_top_bottom();
  void flip_vertically() { flip_top_bottom(); }
  void flip_vertical() { flip_top_bottom(); }
  void mirror_in_place();
  void transpose_in_place();

  // Pixel operations of filters and shadows (bitmap_ops.cpp).
  void apply_color_scheme(argb c0, argb c1, argb c2, argb c3, argb c4);
  void apply_color_shades(argb color);
  // Each colour moved from the colour (black) toward white by its luminance; alpha is kept.
  void colorize(argb color);
  void adjust_contrast_brightness_gamma(float contrast, float brightness, float gamma);
  // Straight alpha times k >> 8 (k 0..254); the bitmap then has an alpha channel.
  void scale_alpha(int k);
  // Every colour with its HSV saturation (0..1) or hue (degrees) replaced; alpha is kept.
  void replace_saturation(double saturation);
  void replace_hue(double degrees);
  void blur(int radius_x, int radius_y);

  // Windows cursors and shell icons (cursor_bitmaps.cpp). to_hicon makes a cursor handle with
  // the hot spot, to_icon an icon handle, null on failure; from_image_list draws icon `index`
  // of an image list.
  HICON__* to_hicon(point hot_spot);
  HICON__* to_icon();
  static tool::handle<bitmap> from_image_list(size icon_size, _IMAGELIST* list, int index);

  // The application's list of live bitmaps.
  bitmap* registry_prev = nullptr;
  bitmap* registry_next = nullptr;

  tool::handle<tool::resource> backend_object;
  tool::handle<link> device_links[4];
  int device_link_position = 0;
  int device_link_count = 0;
  int32_t reserved_int = 0;
  uint8_t reserved_byte = 0;

private:
  struct filtered_entry {
    tool::handle<image_filter> chain;
    tool::handle<bitmap> result;
  };

  HICON__* to_icon_handle(bool icon_kind, point hot_spot);
  // Fresh storage, filled as a new bitmap starts (transparent, or opaque black) when `fill`.
  bool allocate_storage(bool fill);
  void count_change() { ++changes_; }
  void enter_registry();

  tool::handle<tool::memory_blob> pixels_;
  int width_ = 0;
  int height_ = 0;
  bool alpha_ = false;
  uint32_t serial_;
  std::atomic<uint32_t> changes_{0};
  filtered_entry filtered_[8];
  int filtered_write_ = 0;
  int filtered_count_ = 0;
  tool::handle<bitmap> mirrored_;
  tool::handle<bitmap> transposed_;
};

}  // namespace gool
