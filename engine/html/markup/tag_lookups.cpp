// A name is found in lower case among the kept names; an id's facts sit in an array by id.
#include "html/markup/tag_lookups.h"

#include "html/markup/tags.h"

namespace html {

int32_t tag_lookups::id_of(tool::chars name) const {
  if (name.empty() || name.length > name_id_cache::longest) return intern_tag_name_slice(name);
  name_id_cache::key key = name_id_cache::key_of(name, true);
  int32_t id;
  if (names_.find(key, id)) return id;
  id = intern_tag_name_slice(name);
  names_.keep(key, id);
  return id;
}

const tag_lookups::facts& tag_lookups::learn_facts(int32_t id) const {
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
