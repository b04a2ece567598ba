// The thread's store of shaped runs: keys encoded as one UTF-16 string (the fixed fields as
// units, the locale with its length, the text last), the glyphs kept as bytes in one block.
#include "platform/windows/d2d/shaped_runs.h"

#include <cstring>
#include <utility>

namespace d2d {
namespace {

// Bytes, an even number of them, as 16-bit units.
void shaped_append_bytes(std::u16string& out, const void* bytes, size_t size) {
  const size_t at = out.size();
  out.resize(at + size / 2);
  if (size) std::memcpy(out.data() + at, bytes, size);
}

template <class T>
void shaped_append_bits(std::u16string& out, const T& value) {
  static_assert(sizeof(T) % 2 == 0);
  shaped_append_bytes(out, &value, sizeof(T));
}

}  // namespace

shaped_runs& shaped_runs::of_thread() {
  thread_local shaped_runs store;
  return store;
}

void shaped_runs::encode(const shaping_key& key) {
  std::u16string& s = lookup_;
  s.clear();
  shaped_append_bits(s, key.face);
  shaped_append_bits(s, key.size);
  shaped_append_bits(s, key.gdi_pixels_per_dip);
  shaped_append_bits(s, UINT32(key.analysis.script) | UINT32(key.analysis.shapes) << 16);
  shaped_append_bits(s, UINT32(key.sideways) | UINT32(key.right_to_left) << 1);
  shaped_append_bits(s, key.feature_count);
  for (UINT32 i = 0; i < key.feature_count; ++i) {
    shaped_append_bits(s, UINT32(key.features[i].nameTag));
    shaped_append_bits(s, key.features[i].parameter);
  }
  shaped_append_bits(s, UINT32(key.locale.size()));
  s.append(key.locale);
  s.append(key.text);
}

bool shaped_runs::find(const shaping_key& key, shaped_glyphs& out) {
  lookup_face_ = nullptr;
  if (key.text.size() > max_text_units || !key.face) return false;
  encode(key);
  const entry* e = kept_.find(lookup_);
  if (!e) {
    lookup_face_ = key.face;
    lookup_text_units_ = UINT32(key.text.size());
    return false;
  }
  const char16_t* at = e->units.data();
  out.count = e->count;
  out.cluster_map = at;
  out.glyphs = at += e->text_units;
  out.advances = at += e->count;
  out.offsets = at + e->count * (sizeof(FLOAT) / 2);
  return true;
}

void shaped_runs::keep_last(const shaped_glyphs& shaped) {
  if (!lookup_face_) return;
  IDWriteFontFace* face = std::exchange(lookup_face_, nullptr);
  const size_t units =
      lookup_text_units_ + size_t(shaped.count) * (sizeof(UINT16) + sizeof(FLOAT) + sizeof(DWRITE_GLYPH_OFFSET)) / 2;
  entry* e = kept_.keep_last(lookup_, units);
  if (!e) return;
  face->AddRef();
  e->face = com::asset<IDWriteFontFace>::adopt(face);
  e->text_units = lookup_text_units_;
  e->count = shaped.count;
  e->units.reserve(units);
  shaped_append_bytes(e->units, shaped.cluster_map, lookup_text_units_ * sizeof(UINT16));
  shaped_append_bytes(e->units, shaped.glyphs, shaped.count * sizeof(UINT16));
  shaped_append_bytes(e->units, shaped.advances, shaped.count * sizeof(FLOAT));
  shaped_append_bytes(e->units, shaped.offsets, shaped.count * sizeof(DWRITE_GLYPH_OFFSET));
}

}  // namespace d2d
