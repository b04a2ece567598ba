/*
 * Keeps parsed value lists under a property and text pair. Lookups go by a view of the text, so
 * only storing copies it.
 */
#include "html/css/attribute_value_cache.h"

#include "tool/containers/hash.h"

namespace html {

bool attribute_value_cache::keeps(tool::wchars text) {
  for (char16_t c : text)
    if (c == u'@') return false;
  return true;
}

size_t attribute_value_cache::key_hash::operator()(const key_view& k) const {
  return tool::hash_combine(tool::hash_uint32(k.property), tool::hash_of(k.text));
}

const value_list* attribute_value_cache::find(uint32_t property, tool::wchars text) const {
  auto it = values_.find(key_view{property, text});
  return it == values_.end() ? nullptr : &it->second;
}

const value_list* attribute_value_cache::remember(uint32_t property, tool::wchars text, const value_list& values) {
  if (!keeps(text)) return nullptr;
  // The whole table goes at once, so a pointer that find or remember gave out earlier must not be
  // used after another remember.
  if (values_.size() >= capacity) values_.clear();
  return &values_.insert_or_assign(key{property, tool::ustring(text)}, values).first->second;
}

void attribute_value_cache::use_base(const tool::string& base) {
  if (base == base_) return;
  values_.clear();
  base_ = base;
}

}  // namespace html
