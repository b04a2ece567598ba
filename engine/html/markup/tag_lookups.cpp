// A name is found in lower case among the kept names; an id's facts sit in an array by id.
#include "html/markup/tag_lookups.h"

#include <cstring>

#include "html/markup/tags.h"
#include "tool/text/ascii.h"

namespace html {

int32_t tag_lookups::id_of(tool::chars name) const {
  if (name.empty() || name.length > name_id_cache::longest) return intern_tag_name_slice(name);
  char lower[name_id_cache::longest];
  for (size_t i = 0; i < name.length; ++i) lower[i] = tool::ascii::to_lower(name[i]);
  tool::chars key(lower, name.length);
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
