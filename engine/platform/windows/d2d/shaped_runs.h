// Runs shaped before, kept per thread: a page repeats the same texts in the same faces (list
// items, paragraphs written from one template, a document laid out again), and shaping is the
// dearest step of building a paragraph. A run is known by everything its glyphs depend on: the
// face (held, so that its address names no other face while kept), the size, the placement
// mode, the script, the direction, the features, the locale and the text. A text is kept from
// its second sighting on, so that pages of unique texts pay one hash per run; the store is
// emptied whole when it grows past its bounds.
#pragma once

#include <dwrite.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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
  // Keeps what was shaped for the key of the last find that found nothing, when that key was
  // seen before.
  void keep_last(const shaped_glyphs& shaped);

  // Runs longer than this are not kept: they rarely repeat.
  static constexpr size_t max_text_units = 2048;
  // The entries, and the 16-bit units of keys and glyphs (4 MB), kept before the store is
  // emptied.
  static constexpr size_t max_entries = 32 * 1024;
  static constexpr size_t max_total_units = 2 * 1024 * 1024;

private:
  // The key (as encode writes it) and then the glyphs: cluster map, glyph ids, advances and
  // offsets, in one block.
  struct entry {
    com::asset<IDWriteFontFace> face;
    std::u16string units;
    UINT32 key_units = 0, text_units = 0, count = 0;
  };
  // The key's fields and text as one string, into lookup_ (reused between calls).
  void encode(const shaping_key& key);
  static shaped_glyphs glyphs_of(const entry& e);

  std::u16string lookup_;
  size_t lookup_hash_ = 0;
  IDWriteFontFace* lookup_face_ = nullptr;
  UINT32 lookup_text_units_ = 0;
  // By the hash of the encoded key; a clash keeps the older entry.
  std::unordered_map<size_t, entry> kept_;
  std::unordered_set<size_t> seen_;
  size_t total_units_ = 0;
};

}  // namespace d2d
