// Deciding that a class change stays on its element, marking the elements below that may keep
// what they matched, and telling a restyle walk which of them may.
#include "html/dom/kept_matching.h"

#include "html/css/master_style_sheet.h"
#include "html/css/style_bag.h"
#include "html/dom/descendant_walker.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/dom/holders.h"
#include "html/markup/attribute_names.h"
#include "html/style/style.h"

namespace html {

namespace {

thread_local uint64_t matching_epoch = 0;
thread_local uint64_t ancestry_epoch = 0;

bool class_list_has(tool::wchars list, tool::wchars name) {
  for (tool::wchars n : class_name_range(list))
    if (n == name) return true;
  return false;
}

// Every name of `from` missing in `other` is tested on its subject alone, if at all.
bool names_stay_on_subject(tool::wchars from, tool::wchars other, style_bag& own, style_bag* master) {
  for (tool::wchars name : class_name_range(from)) {
    if (name.length == 0 || class_list_has(other, name)) continue;
    if (own.class_dependency(name) > rule_index::class_on_subject) return false;
    if (master && master->class_dependency(name) > rule_index::class_on_subject) return false;
  }
  return true;
}

bool has_own_style_set(const element& e) {
  return e.style_set && e.style_set.ptr() != style_set_holder::no_style_set();
}

}  // namespace

void note_matching_inputs_changed() { ++matching_epoch; }

uint64_t matching_inputs_count() { return matching_epoch; }

void note_ancestry_changed() { ++ancestry_epoch; }

uint64_t ancestry_changes() { return ancestry_epoch; }

bool class_change_stays_on_element(element& e, document& d, const tool::ustring* old) {
  // Sets scoped to an element may come from anywhere; generated content may show the value.
  if (e.resolve_style_set() || e.content_uses_attribute(attribute::id_class)) return false;
  tool::ustring now;
  e.attributes.try_get(attribute::id_class, now);
  tool::wchars before = old ? old->to_slice() : tool::wchars();
  tool::handle<style_bag> master = get_master_style_bag();
  style_bag& own = d.get_style_bag();
  return names_stay_on_subject(before, now.to_slice(), own, master.ptr()) &&
         names_stay_on_subject(now.to_slice(), before, own, master.ptr());
}

void mark_matching_keepers(element& e) {
  constexpr uint32_t both = element::match_keepable | element::match_kept;
  e.box_flags &= ~both;
  // Every element below is visited, so that no mark of an earlier walk stays in the subtree.
  descendant_walker w(&e);
  for (element* x = nullptr; w.next(x);) {
    x->box_flags &= ~both;
    // A frame's document styles its own tree.
    if (x->is_document()) {
      w.skip_children = true;
      continue;
    }
    const element* p = x->parent();
    bool parent_keeps = p == &e || (p && (p->box_flags & element::match_keepable));
    if (parent_keeps && x->matched && !x->used_style->is_placeholder() && !has_own_style_set(*x))
      x->box_flags |= element::match_keepable;
  }
}

void start_kept_matching(document& d, element& e) { d.kept_matches = kept_matching{&e, matching_epoch}; }

kept_matching_walk::kept_matching_walk(element& top, document& d) {
  const element* root = d.kept_matches.root.ptr();
  if (!root || d.kept_matches.epoch != matching_epoch) return;
  if (&top != root && !top.is_descendant_of(root, false)) return;
  root_ = root;
  epoch_ = matching_epoch;
}

bool kept_matching_walk::may_keep(const element& e) const {
  if (!root_ || epoch_ != matching_epoch || !(e.box_flags & element::match_keepable)) return false;
  const element* p = e.parent();
  return p == root_ || (p && (p->box_flags & element::match_kept));
}

}  // namespace html
