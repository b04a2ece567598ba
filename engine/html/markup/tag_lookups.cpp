// A name is found by its length and first and last letters in a small table, compared in
// lower case; an id's facts sit in an array by id.
#include "html/markup/tag_lookups.h"

#include <cstring>

#include "html/markup/tags.h"
#include "tool/text/ascii.h"

namespace html {

int32_t tag_lookups::id_of(tool::chars name) const {
  if (name.empty() || name.length > short_name) return intern_tag_name_slice(name);
  char lower[short_name];
  for (size_t i = 0; i < name.length; ++i) lower[i] = tool::ascii::to_lower(name[i]);
  size_t slot = (name.length * 31 + uint8_t(lower[0]) * 7 + uint8_t(lower[name.length - 1])) % name_slots;
  name_entry& entry = names_[slot];
  if (entry.length == name.length && std::memcmp(entry.name, lower, name.length) == 0) return entry.id;
  int32_t id = intern_tag_name_slice(name);
  std::memcpy(entry.name, lower, name.length);
  entry.length = uint8_t(name.length);
  entry.id = id;
  return id;
}

const tag_lookups::facts& tag_lookups::facts_of(int32_t id) const {
  if (id < 0 || id >= kept_ids) {
    uncached_ = {tag_kind(id), tag_content_model(id), true};
    return uncached_;
  }
  if (by_id_.length() <= size_t(id)) by_id_.resize(size_t(id) + 1);
  facts& f = by_id_[size_t(id)];
  if (!f.known) f = {tag_kind(id), tag_content_model(id), true};
  return f;
}

}  // namespace html
