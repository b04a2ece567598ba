// Styling a document tree the way the cascade will: each element's matched rules applied (the
// normal then the important parts), inherited from its parent's record and pooled in the bag;
// the records are kept as elements keep theirs. Shared by the benchmarks that style a page.
#pragma once

#include <vector>

#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/element.h"
#include "html/style/matched_styles.h"
#include "html/style/style.h"

inline void style_subtree(html::style_bag& bag, html::element* e, const html::style& parent,
                          std::vector<tool::handle<html::style>>& held) {
  html::matched_styles matched;
  bag.collect_matching(e, nullptr, matched, 0);
  html::style computed;
  for (const auto& entry : matched.entries) entry.block->apply_to(nullptr, &computed, html::style::merge_all, false);
  for (const auto& entry : matched.entries) entry.block->apply_to(nullptr, &computed, html::style::merge_all, true);
  computed.inherit(nullptr, e, parent);
  tool::handle<html::style> pooled = bag.intern_style(computed);
  held.push_back(pooled);
  for (html::element* c = e->get_first_element_child(); c; c = c->get_next_element_sibling()) style_subtree(bag, c, *pooled, held);
}
