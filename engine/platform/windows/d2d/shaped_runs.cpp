// The thread's store of shaped runs: keys encoded as one UTF-16 string (the fixed fields as
// units, the locale with its length, the text last), a set of the hashes of texts seen once.
#include "platform/windows/d2d/shaped_runs.h"

#include <cstring>

namespace d2d {
namespace {

// The bytes of a field as 16-bit units.
template <class T>
void shaped_append_bits(std::u16string& out, const T& value) {
  static_assert(sizeof(T) % 2 == 0);
  char16_t units[sizeof(T) / 2];
  std::memcpy(units, &value, sizeof(T));
  out.append(units, sizeof(T) / 2);
}

// Kept far fewer than this many hashes of texts seen once before the set starts anew.
constexpr size_t shaped_max_seen = 64 * 1024;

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

const shaped_glyphs* shaped_runs::find(const shaping_key& key) {
  lookup_face_ = nullptr;
  if (key.text.size() > max_text_units || !key.face) return nullptr;
  encode(key);
  // A text seen for the first time is only noted: most texts of a page are seen once.
  if (seen_.size() >= shaped_max_seen) seen_.clear();
  if (seen_.insert(std::hash<std::u16string>()(lookup_)).second) return nullptr;
  auto it = kept_.find(lookup_);
  if (it != kept_.end()) return &it->second.glyphs;
  lookup_face_ = key.face;
  return nullptr;
}

shaped_glyphs* shaped_runs::slot_for_last() {
  if (!lookup_face_) return nullptr;
  if (total_units_ + lookup_.size() > max_total_units) {
    kept_.clear();
    total_units_ = 0;
  }
  lookup_face_->AddRef();
  auto [it, added] = kept_.try_emplace(lookup_, entry{com::asset<IDWriteFontFace>::adopt(lookup_face_), {}});
  if (added) total_units_ += lookup_.size();
  lookup_face_ = nullptr;
  return &it->second.glyphs;
}

}  // namespace d2d
