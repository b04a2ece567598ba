// The cache's hash is FNV-1a over the name's bytes; the near table takes its low bits, the far
// one the next ones.
#include "html/css/property_id_cache.h"

#include <cstring>

#include "html/markup/css_property_names.h"
#include "tool/containers/hash.h"

namespace html {

int32_t property_id_cache::id_of(const char* name) {
  size_t length = std::strlen(name);
  uint32_t hash = tool::fnv1a_hash(name, length);
  hash ^= hash >> 16;
  entry& e = near_[hash % near_size];
  bool fits = length < sizeof e.name;
  if (fits && std::memcmp(e.name, name, length + 1) == 0) return e.id;
  entry* far = far_ ? &far_[(hash / near_size) % far_size] : nullptr;
  int32_t id;
  if (far && fits && std::memcmp(far->name, name, length + 1) == 0) {
    id = far->id;
  } else {
    id = css_property_id_of(name);
    if (!far_ && ++lookups_ > far_after) far_ = std::make_unique<entry[]>(far_size);
    if (far && fits) std::memcpy(far->name, name, length + 1), far->id = id;
  }
  if (fits) std::memcpy(e.name, name, length + 1), e.id = id;
  return id;
}

}  // namespace html
