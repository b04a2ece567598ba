// The style walk's chain of ancestors: bringing it to an element, the Bloom filter of the names
// of its entries (each name sets two counters of 4,096, so a name no ancestor carries is told
// apart at once), and the lists counted along it.
#include "html/css/style_ancestors.h"

#include "html/css/style_def.h"
#include "html/dom/element.h"
#include "html/dom/kept_matching.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "tool/containers/hash.h"

namespace html {

namespace {

// Tags, ids and class names hash apart, so that a class named as a tag is not taken for it.
enum ancestor_name_kind : uint32_t { ancestor_tag = 1, ancestor_id = 2, ancestor_class = 3 };

uint32_t ancestor_name_hash(ancestor_name_kind kind, uint32_t raw) { return tool::hash_uint32(raw * 4 + kind); }
uint32_t ancestor_name_hash(ancestor_name_kind kind, tool::wchars text) {
  return ancestor_name_hash(kind, tool::hash_of(text));
}

bool is_list_element_tag(uint32_t t) { return t == tag::id_ul || t == tag::id_ol || t == tag::id_dir; }

// The walk the filter stands for: UL, OL and DIR up the parents.
int lists_up_the_parents(const element* e) {
  int n = 0;
  for (; e; e = e->parent()) n += is_list_element_tag(e->tag);
  return n;
}

}  // namespace

style_ancestors& style_ancestors::of(element& e) {
  thread_local style_ancestors chain;
  chain.bring_to(e);
  return chain;
}

bool style_ancestors::may_match(element& e, const style_def& subject) {
  bring_to(e);
  // Past a sibling combinator the compounds match elements beside the chain.
  for (const style_def* c = subject.left.ptr(); c && (c->child_count > 0 || c->sibling == style_def::no_sibling);
       c = c->left.ptr()) {
    if (c->type_test != 0 && c->type_test != style_def::any_type && !may_hold(ancestor_name_hash(ancestor_tag, c->type_test)))
      return false;
    if (!c->id.is_empty() && !may_hold(ancestor_name_hash(ancestor_id, c->id.to_slice()))) return false;
    for (const style_def::attribute_test& t : c->attribute_tests)
      if (t.name == attribute::id_class && t.op == u'~' && !may_hold(ancestor_name_hash(ancestor_class, t.value.to_slice())))
        return false;
  }
  return true;
}

int style_ancestors::list_nesting(element& e) {
  bring_to(e);
  const element* top = entries_.is_empty() ? nullptr : entries_.last().e.ptr();
  // Where the chain leaves the parents (inside a popup), they are walked instead.
  if (e.parent() != top || (top && entries_.last().bends)) return lists_up_the_parents(&e);
  return int(is_list_element_tag(e.tag)) + (top ? int(entries_.last().lists) : 0);
}

void style_ancestors::bring_to(element& e) {
  uint64_t now = ancestry_changes();
  element* parent = selector_parent(&e);
  if (now == changes_) {
    if (entries_.is_empty() ? !parent : entries_.last().e.ptr() == parent) return;
  } else {
    pop_to(0);
    // A table grown for a deep tree is let go rather than swept at every change.
    if (places_.size() > 1024) places_ = tool::hash_table<const element*, uint32_t>();
    else places_.clear();
    changes_ = now;
  }
  climb_.clear();
  size_t keep = 0;
  for (element* x = parent; x; x = selector_parent(x)) {
    if ((keep = entries_through(x)) != 0) break;
    climb_.push(x);
  }
  pop_to(keep);
  // Places of elements long popped pile up; past a bound the table holds the chain alone.
  if (places_.size() > 2 * (entries_.length() + climb_.length()) + 1024) {
    places_.clear();
    for (size_t i = 0; i < entries_.length(); ++i) places_(static_cast<const element*>(entries_[i].e.ptr())) = uint32_t(i);
  }
  for (size_t k = climb_.length(); k-- > 0;) push(*climb_[k]);
}

size_t style_ancestors::entries_through(const element* x) const {
  uint32_t at = 0;
  if (!places_.find(x, at) || at >= entries_.length() || entries_[at].e.ptr() != x) return 0;
  return size_t(at) + 1;
}

void style_ancestors::push(element& x) {
  entry n;
  n.e = &x;
  n.first_name = uint32_t(names_.length());
  const entry* below = entries_.is_empty() ? nullptr : &entries_.last();
  n.lists = (below ? below->lists : 0) + is_list_element_tag(x.tag);
  n.bends = (below ? below->bends : 0) + (selector_parent(&x) != x.parent());
  names_.push(ancestor_name_hash(ancestor_tag, x.tag));
  if (const attribute_item* id = x.attributes.find(attribute::id_id); id && !id->value.is_empty())
    names_.push(ancestor_name_hash(ancestor_id, id->value.to_slice()));
  for (tool::wchars name : x.attributes.class_names())
    if (!name.empty()) names_.push(ancestor_name_hash(ancestor_class, name));
  for (size_t i = n.first_name; i < names_.length(); ++i) count(names_[i], 1);
  places_(static_cast<const element*>(&x)) = uint32_t(entries_.length());
  entries_.push(std::move(n));
}

void style_ancestors::pop_to(size_t n) {
  while (entries_.length() > n) {
    uint32_t from = entries_.last().first_name;
    for (size_t i = from; i < names_.length(); ++i) count(names_[i], -1);
    names_.resize(from);
    entries_.pop();
  }
}

void style_ancestors::count(uint32_t hash, int32_t by) {
  counts_[hash & filter_mask] += uint32_t(by);
  counts_[(hash >> filter_bits) & filter_mask] += uint32_t(by);
}

}  // namespace html
