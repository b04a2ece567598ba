// Style sets: the named bags whose rules apply inside the subtree that opts into them, matched
// with the subtree's root as scope; nested subtrees apply their sets from the inner to the
// outer. Sets are named through CSS ("style-set", or "style-set-base" while "appearance" is
// none) or carried by elements as style-set holders.
#include "html/css/style_sets.h"

#include "html/css/master_style_sheet.h"
#include "html/css/style_bag.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/dom/holders.h"
#include "html/markup/attribute_names.h"
#include "html/style/matched_styles.h"
#include "html/style/style.h"
#include "html/view/debug_printf.h"

namespace html {

namespace {

// An element without a current style answers the static empty name, so the reference stays valid
// and the caller's walk ends there.
const tool::string& effective_set_of(const element* e) {
  static const tool::string none;
  const style* s = e->current_style();
  return s ? s->effective_style_set() : none;
}

bool isolates(const element* e) {
  const style* s = e->current_style();
  return s && s->content_isolate == 1;
}

// Holders match as one object or through one shared bag. Two different holders whose bags are
// still null stay different, even under equal names.
bool same_set(const style_set_holder* a, const style_set_holder* b) {
  return a == b || (a && b && a->bag && a->bag == b->bag);
}

}  // namespace

// With a parent P and grandparent G both in set "a" and G's parent in "b", "a" is matched with G
// as scope, then "b" with the outermost element of its own run. The name is taken by value because
// the walk overwrites it.
bool collect_style_set_rules(style_bag& sets, element* e, matched_styles& out, tool::string set_name) {
  element* candidate = e->parent();
  if (!candidate) return false;
  uint8_t origin = 0;
  element* scope = e;
  bool collected = false;
  while (!set_name.is_empty()) {
    while (candidate && effective_set_of(candidate) == set_name) {
      scope = candidate;
      candidate = candidate->parent();
    }
    if (style_bag* set = sets.find_set(set_name.to_slice())) {
      set->collect_matching(e, scope, out, origin);
      collected = true;
    }
    if (!candidate) break;
    // Once a scope isolates, this set's outer neighbours all carry origin 1; it never returns to
    // 0.
    if (isolates(scope)) origin = 1;
    // An ancestor with an empty name ends the walk, whatever lies above it.
    set_name = effective_set_of(candidate);
  }
  return collected;
}

// Same climb as for named sets, but every set after the innermost has origin 1 without asking for
// isolation. The count is of bags consulted, even those where no rule matched.
int collect_holder_sets(element* e, style_set_holder* holder, document* d, matched_styles& out) {
  element* candidate = e->parent();
  if (!candidate) return 0;
  element* scope = e;
  uint8_t origin = 0;
  int count = 0;
  while (holder) {
    while (candidate && same_set(candidate->resolve_style_set(), holder)) {
      scope = candidate;
      candidate = candidate->parent();
    }
    if (style_bag* bag = holder->resolve_bag(d)) {
      bag->collect_matching(e, scope, out, origin);
      ++count;
    }
    if (!candidate) break;
    holder = candidate->resolve_style_set();
    origin = 1;
  }
  return count;
}

// The document's own set hides a master set of the same name.
style_bag* element::find_style_set(tool::chars name) const {
  if (name == tool::chars("none")) return nullptr;
  document* d = get_owner_document();
  if (style_bag* set = d ? d->get_style_bag().find_set(name) : nullptr) return set;
  tool::handle<style_bag> master = get_master_style_bag();
  return master ? master->find_set(name) : nullptr;
}

style_bag* style_set_holder::resolve_bag(document* d) {
  if (bag) return bag.ptr();
  const element* asker = owner ? owner : d;
  style_bag* found = asker ? asker->find_style_set(name.to_slice()) : nullptr;
  view* v = d ? d->get_document_view() : nullptr;
  // Without a view nothing is loaded or reported, and the answer is null.
  if (!found && v) {
    if (url.is_empty()) {
      debug_printf(debug_source::css, debug_severity::error, "SSX: local @set %s not found\n", name.c_str());
    } else if (!d->load_style_sheet(url.to_slice())) {
      debug_printf(debug_source::css, debug_severity::error, "SSX: failed to load set %s from %s\n", name.c_str(),
                   url.c_str());
    } else if (!(found = d->get_style_bag().find_set(name.to_slice()))) {
      debug_printf(debug_source::css, debug_severity::error, "SSX: @set %s not found in %s\n", name.c_str(), url.c_str());
      // Later lookups find an empty set and stay silent.
      d->get_style_bag().style_sets()(name) = new style_bag(&d->get_style_bag());
    }
  }
  // A null result is not remembered as final: the next call looks the name up again.
  bag = found;
  return found;
}

}  // namespace html
