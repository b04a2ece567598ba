// Styling a document tree the way the cascade will: each element's built-in tag list and matched
// rules applied (the normal then the important parts), inherited from its parent's record and pooled in the bag;
// the records are kept as elements keep theirs. Shared by the benchmarks that style a page.
#pragma once

#include <vector>

#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/style/matched_styles.h"
#include "html/style/style.h"

// The built-in lists, looked up once as the cascade's per-tag cache would.
inline const std::vector<tool::handle<html::style_prop_list>>& builtin_tag_defaults() {
  static const std::vector<tool::handle<html::style_prop_list>> lists = [] {
    std::vector<tool::handle<html::style_prop_list>> out;
    for (int32_t tag = 0; tag < html::tag::builtin_count; ++tag) out.push_back(html::tag_default_style(tag, false));
    return out;
  }();
  return lists;
}

inline void style_subtree(html::style_bag& bag, html::element* e, const html::style& parent,
                          std::vector<tool::handle<html::style>>& held) {
  html::matched_styles matched;
  bag.collect_matching(e, nullptr, matched, 0);
  html::style computed;
  const auto& defaults = builtin_tag_defaults();
  if (const html::style_prop_list* list = defaults[size_t(e->tag_id()) < defaults.size() ? e->tag_id() : 0].ptr())
    list->apply_to(nullptr, &computed, html::style::merge_all, false);
  for (const auto& entry : matched.entries) entry.block->apply_to(nullptr, &computed, html::style::merge_all, false);
  for (const auto& entry : matched.entries) entry.block->apply_to(nullptr, &computed, html::style::merge_all, true);
  computed.inherit(nullptr, e, parent);
  tool::handle<html::style> pooled = bag.intern_style(computed);
  held.push_back(pooled);
  for (html::element* c = e->get_first_element_child(); c; c = c->get_next_element_sibling()) style_subtree(bag, c, *pooled, held);
}
