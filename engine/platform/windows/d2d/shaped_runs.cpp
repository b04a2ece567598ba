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

}  // namespace

shaped_runs& shaped_runs::of_thread() {
  thread_local shaped_runs store;
  return store;
}

void shaped_runs::encode(const shaping_key& key) {
  // The fixed fields in the order they are written; sized once, so that a look-up that finds
  // nothing costs one fill of the string.
  struct fixed_fields {
    IDWriteFontFace* face;
    FLOAT size, gdi_pixels_per_dip;
    UINT32 analysis, direction, feature_count;
    UINT32 padding;  // named, so that no byte of the key is left unset
  };
  struct feature_fields {
    UINT32 tag, parameter;
  };
  static_assert(sizeof(fixed_fields) == sizeof(void*) + 6 * sizeof(UINT32) && sizeof(feature_fields) % 2 == 0);
  const fixed_fields fixed{key.face,
                           key.size,
                           key.gdi_pixels_per_dip,
                           UINT32(key.analysis.script) | UINT32(key.analysis.shapes) << 16,
                           UINT32(key.sideways) | UINT32(key.right_to_left) << 1,
                           key.feature_count,
                           0};
  const UINT32 locale_units = UINT32(key.locale.size());
  std::u16string& s = lookup_;
  s.resize((sizeof fixed + key.feature_count * sizeof(feature_fields) + sizeof locale_units) / 2 + key.locale.size() +
           key.text.size());
  char* at = reinterpret_cast<char*>(s.data());
  auto put = [&](const void* bytes, size_t size) {
    if (size) std::memcpy(at, bytes, size);
    at += size;
  };
  put(&fixed, sizeof fixed);
  for (UINT32 i = 0; i < key.feature_count; ++i) {
    const feature_fields f{UINT32(key.features[i].nameTag), key.features[i].parameter};
    put(&f, sizeof f);
  }
  put(&locale_units, sizeof locale_units);
  put(key.locale.data(), key.locale.size() * 2);
  put(key.text.data(), key.text.size() * 2);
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
