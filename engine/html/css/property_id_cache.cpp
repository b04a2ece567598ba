// The cache's hash is FNV-1a over the name's bytes.
#include "html/css/property_id_cache.h"

#include "html/markup/css_property_names.h"

namespace html {

int32_t property_id_cache::id_of(const char* name) {
  uint32_t hash = 2166136261u;
  size_t length = 0;
  for (; name[length]; ++length) hash = (hash ^ uint8_t(name[length])) * 16777619u;
  entry& e = entries_[(hash ^ hash >> 16) & 63];
  if (length < sizeof e.name && std::memcmp(e.name, name, length + 1) == 0) return e.id;
  int32_t id = css_property_id_of(name);
  if (length < sizeof e.name) {
    std::memcpy(e.name, name, length + 1);
    e.id = id;
  }
  return id;
}

}  // namespace html
