// Runs shaped before, kept per thread: a page repeats the same texts in the same faces (list
// items, paragraphs written from one template, a document laid out again), and shaping is the
// dearest step of building a paragraph. A run is known by everything its glyphs depend on: the
// face (held, so that its address names no other face while kept), the size, the placement
// mode, the script, the direction, the features, the locale and the text.
#pragma once

#include <dwrite.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "tool/containers/repeat_store.h"
#include "tool/os/com_asset.h"

namespace d2d {

// Everything a run's glyphs depend on.
struct shaping_key {
  IDWriteFontFace* face = nullptr;
  FLOAT size = 0;
  // 0 for natural placements; the pixels per DIP of GDI-compatible ones.
  FLOAT gdi_pixels_per_dip = 0;
  DWRITE_SCRIPT_ANALYSIS analysis{};
  bool sideways = false, right_to_left = false;
  const DWRITE_FONT_FEATURE* features = nullptr;
  UINT32 feature_count = 0;
  std::u16string_view locale, text;
};

// What a run's shaping produced: one cluster map entry (UINT16) per unit of the text, and per
// glyph its id (UINT16), advance (FLOAT) and offset (DWRITE_GLYPH_OFFSET). Read from a kept
// entry the arrays may be unaligned: they are copied out by bytes.
struct shaped_glyphs {
  const void* cluster_map = nullptr;
  const void* glyphs = nullptr;
  const void* advances = nullptr;
  const void* offsets = nullptr;
  UINT32 count = 0;
};

class shaped_runs {
public:
  // The thread's store.
  static shaped_runs& of_thread();

  // Looks the key up; false when nothing is kept for it.
  bool find(const shaping_key& key, shaped_glyphs& out);
  // Keeps what was shaped for the key of the last find, which found nothing, when that key was
  // seen before.
  void keep_last(const shaped_glyphs& shaped);

  // Runs longer than this are not kept: they rarely repeat.
  static constexpr size_t max_text_units = 2048;

private:
  // The glyphs in one block: cluster map, glyph ids, advances and offsets.
  struct entry {
    com::asset<IDWriteFontFace> face;
    std::u16string units;
    UINT32 text_units = 0, count = 0;
  };
  // The key's fields and text as one string, into lookup_ (reused between calls).
  void encode(const shaping_key& key);

  std::u16string lookup_;
  IDWriteFontFace* lookup_face_ = nullptr;
  UINT32 lookup_text_units_ = 0;
  // 32,768 runs in 4 MB at most.
  tool::repeat_store<entry> kept_{32 * 1024, 2 * 1024 * 1024};
};

}  // namespace d2d
