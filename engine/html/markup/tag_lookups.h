// The tag facts a parse asks for at every tag, kept for the parse: the id of a name and the
// kind and content model of an id. The tag table answers each first question under the
// registry lock; its rows never change once made, so the answers hold for the whole parse.
#pragma once

#include <cstdint>

#include "html/markup/name_id_cache.h"
#include "tool/containers/array.h"
#include "tool/text/slice.h"

namespace html {

class tag_lookups {
public:
  // As intern_tag_name_slice: unknown names are added to the tag table.
  int32_t id_of(tool::chars name) const;
  // As tag_kind and tag_content_model.
  int32_t kind_of(int32_t id) const { return facts_of(id).kind; }
  int32_t content_model_of(int32_t id) const { return facts_of(id).content_model; }

private:
  struct facts {
    int32_t kind = 0;
    int32_t content_model = 0;
    bool known = false;
  };
  // Ids from here on are asked of the table every time.
  static constexpr int32_t kept_ids = 1024;

  // Kept facts are read in place; the first question of an id asks the table.
  const facts& facts_of(int32_t id) const {
    if (id >= 0 && size_t(id) < by_id_.length() && by_id_[size_t(id)].known) return by_id_[size_t(id)];
    return learn_facts(id);
  }
  const facts& learn_facts(int32_t id) const;

  // Kept answers: asking is reading, whatever the cache learns meanwhile.
  // By the names in lower case.
  mutable name_id_cache names_;
  mutable tool::array<facts> by_id_;
  mutable facts uncached_;
};

}  // namespace html
