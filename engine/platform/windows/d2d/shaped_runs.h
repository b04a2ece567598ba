// Runs shaped before, kept per thread: a page repeats the same texts in the same faces (list
// items, paragraphs written from one template), and shaping is the dearest step of building a
// paragraph. A run is known by everything its glyphs depend on: the face (held, so that its
// address names no other face while kept), the size, the placement mode, the script, the
// direction, the features, the locale and the text. A text is kept from its second sighting on,
// so that pages of unique texts pay one hash per run; the store is emptied whole when it grows
// past its bound.
#pragma once

#include <dwrite.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tool/os/com_asset.h"

namespace d2d {

// What a run's shaping produced: one cluster map entry per unit, the rest per glyph.
struct shaped_glyphs {
  std::vector<UINT16> cluster_map;
  std::vector<UINT16> glyphs;
  std::vector<FLOAT> advances;
  std::vector<DWRITE_GLYPH_OFFSET> offsets;
};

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

class shaped_runs {
public:
  // The thread's store.
  static shaped_runs& of_thread();

  // The glyphs kept for the key; null when there are none.
  const shaped_glyphs* find(const shaping_key& key);
  // Where to keep the glyphs shaped for the key of the last find that found nothing; null when
  // that key was not seen before.
  shaped_glyphs* slot_for_last();

  // Runs longer than this are not kept: they rarely repeat.
  static constexpr size_t max_text_units = 2048;
  // The units of text kept before the store is emptied.
  static constexpr size_t max_total_units = 256 * 1024;

private:
  struct entry {
    com::asset<IDWriteFontFace> face;
    shaped_glyphs glyphs;
  };
  // The key's fields and text as one string, into lookup_ (reused between calls).
  void encode(const shaping_key& key);

  std::u16string lookup_;
  IDWriteFontFace* lookup_face_ = nullptr;
  std::unordered_map<std::u16string, entry> kept_;
  std::unordered_set<size_t> seen_;
  size_t total_units_ = 0;
};

}  // namespace d2d
