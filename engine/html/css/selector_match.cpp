// Matching an element against a compiled selector, right to left. The walk over the chain is
// a depth-first search kept on an explicit stack, so chains of any length cost no native
// stack; a search for a compound that failed from some element is remembered for the rest of
// the match, so mixed combinators never backtrack over the same ground twice, and a descendant
// step whose ancestors failed the rest of the chain climbs no further, so a chain of descendant
// steps that fails costs one climb.
#include <algorithm>
#include <utility>

#include "html/css/media_condition.h"
#include "html/css/style_ancestors.h"
#include "html/css/style_def.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "tool/containers/array.h"
#include "tool/unicode/case_mapping.h"

namespace html {

namespace {

enum class step { child, adjacent, general, descendant };

step step_of(const style_def& c) {
  if (c.child_count > 0) return step::child;
  if (c.sibling == style_def::adjacent_sibling) return step::adjacent;
  if (c.sibling == style_def::general_sibling) return step::general;
  return step::descendant;
}

uint32_t generated_tag_of(uint32_t pseudo_element) {
  switch (pseudo_element) {
    case style_def::before: return tag::id_before;
    case style_def::after: return tag::id_after;
    case style_def::marker: return tag::id_marker;
    case style_def::shade: return tag::id_shade;
    default: return 0;
  }
}

void mark(element* e, uint32_t f) { e->internal_flags |= f; }

// Searches that failed in this match, by (compound, element where the search began): the
// thread's table, emptied in O(1) by moving to a new stamp.
class failed_searches {
public:
  void begin() {
    if (!used_) return;
    used_ = false;
    count_ = 0;
    if (++stamp_ == 0) {
      for (slot& s : slots_) s.stamp = 0;
      stamp_ = 1;
    }
  }
  bool contains(const style_def* c, const element* e) const {
    if (!used_) return false;
    for (size_t i = index(c, e);; i = (i + 1) & (slots_.length() - 1)) {
      const slot& s = slots_[i];
      if (s.stamp != stamp_) return false;
      if (s.c == c && s.e == e) return true;
    }
  }
  void insert(const style_def* c, const element* e) {
    if (slots_.is_empty() || (count_ + 1) * 2 > slots_.length()) grow();
    used_ = true;
    for (size_t i = index(c, e);; i = (i + 1) & (slots_.length() - 1)) {
      slot& s = slots_[i];
      if (s.stamp != stamp_) {
        s = slot{c, e, stamp_};
        ++count_;
        return;
      }
      if (s.c == c && s.e == e) return;
    }
  }

private:
  struct slot {
    const style_def* c = nullptr;
    const element* e = nullptr;
    uint32_t stamp = 0;
  };
  size_t index(const style_def* c, const element* e) const {
    uint64_t h = (uint64_t(uintptr_t(c)) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(uintptr_t(e)) * 0xC2B2AE3D27D4EB4Full);
    return size_t(h >> 20) & (slots_.length() - 1);
  }
  void grow() {
    tool::array<slot> old = std::move(slots_);
    slots_.resize(std::max<size_t>(64, old.length() * 2));
    size_t live = count_;
    count_ = 0;
    for (const slot& s : old)
      if (s.stamp == stamp_ && live) insert(s.c, s.e);
  }

  tool::array<slot> slots_;
  size_t count_ = 0;
  uint32_t stamp_ = 1;
  bool used_ = false;
};

// One step of the walk: the compound to match, its first candidate and the one the walk went
// deeper from (the next is taken only when the walk comes back).
struct frame {
  style_def* c;
  step kind;
  element* first;
  element* last;
};

// The thread's walk state, kept between matches so that matching allocates nothing once warm.
struct match_state {
  tool::array<frame> frames;
  failed_searches failed;
  int depth = 0;
};

thread_local match_state walk;

element* first_candidate(step kind, element* from, element* scope) {
  switch (kind) {
    case step::child: return selector_parent(from);
    case step::adjacent:
    case step::general: {
      mark(from, flag::position_tested);
      element* prev = from->get_previous_element_sibling();
      if (prev) mark(prev, flag::sibling_tested);
      return prev;
    }
    case step::descendant: return from == scope ? nullptr : selector_parent(from);
  }
  return nullptr;
}

element* next_candidate(step kind, element* e, element* scope) {
  switch (kind) {
    case step::general: {
      element* prev = e->get_previous_element_sibling();
      if (prev) mark(prev, flag::sibling_tested);
      return prev;
    }
    case step::descendant: return e == scope ? nullptr : selector_parent(e);
    default: return nullptr;
  }
}

// Every candidate from the frame's first up to where its search stopped failed for good.
void remember_failure(failed_searches& failed, const frame& f, element* stop, element* scope) {
  for (element* e = f.first; e && e != stop;) {
    failed.insert(f.c, e);
    if (f.kind != step::general && f.kind != step::descendant) break;
    e = f.kind == step::general ? e->get_previous_element_sibling() : e == scope ? nullptr : selector_parent(e);
  }
}

// The compounds left of subject, from the element the subject matched.
bool match_chain(style_def* subject, element* from, element* scope) {
  match_state& ms = walk;
  size_t base = ms.frames.length();
  if (ms.depth++ == 0) ms.failed.begin();

  bool matched = false;
  style_def* right = subject;
  element* el = from;
  for (;;) {
    if (style_def* c = right->left.ptr()) {
      step kind = step_of(*c);
      element* first = first_candidate(kind, el, scope);
      ms.frames.push(frame{c, kind, first, nullptr});
    } else {
      matched = true;
      break;
    }
    // Try the top frame's candidates; go deeper at the first that matches.
    bool deeper = false;
    // The frame popped last searched the ancestors of this frame's candidate in vain: those of
    // any candidate higher up are among them, so a descendant step tries none of those.
    bool ancestors_failed = false;
    while (!deeper && ms.frames.length() > base) {
      frame& f = ms.frames.last();
      element* stop = nullptr;
      element* cand = f.last ? next_candidate(f.kind, f.last, scope) : f.first;
      if (ancestors_failed && f.kind == step::descendant) std::swap(stop, cand);
      for (; cand; cand = next_candidate(f.kind, cand, scope)) {
        if (ms.failed.contains(f.c, cand)) {
          stop = cand;
          break;
        }
        if (f.c->match_compound(cand, scope)) {
          if (f.kind == step::adjacent || f.kind == step::general) mark(cand, flag::position_tested);
          f.last = cand;
          right = f.c;
          el = cand;
          deeper = true;
          break;
        }
      }
      if (deeper) break;
      // A search that a lower frame may start again is remembered as failed.
      if (ms.frames.length() - 1 > base) remember_failure(ms.failed, f, stop, scope);
      ancestors_failed = f.kind == step::descendant;
      ms.frames.pop();
    }
    if (!deeper) break;
  }
  ms.frames.resize(base);
  --ms.depth;
  return matched;
}

// Whether word is one of the words of text split at each space.
bool has_word(tool::wchars text, tool::wchars word, bool ignore_case) {
  if (text.empty()) return false;
  for (;;) {
    int64_t space = text.index_of(u' ');
    tool::wchars w = space < 0 ? text : text.head(size_t(space));
    if (ignore_case ? tool::equal_ignoring_case(w, word) : w == word) return true;
    if (space < 0) return false;
    text.prune(size_t(space) + 1);
  }
}

bool attribute_test_passes(const element& e, const style_def::attribute_test& t) {
  const attribute_item* item = e.attributes.find(t.name);
  if (!item && (t.op == 0 || t.op == u'=' || t.op == u'#')) return false;
  tool::wchars value = item ? item->value.to_slice() : tool::wchars();
  tool::wchars test = t.value;
  switch (t.op) {
    case 0: return true;
    case u'=': return value == test;
    case u'#': return tool::equal_ignoring_case(value, test);
    case u'~':
      if (t.name == attribute::id_class) {
        for (tool::wchars name : e.attributes.class_names())
          if (name == test) return true;
        return false;
      }
      return has_word(value, test, false);
    case u'%': return has_word(value, test, true);
    case u'|': {
      int64_t dash = value.index_of(u'-');
      return (dash < 0 ? value : value.head(size_t(dash))) == test;
    }
    case u'^': return value.starts_with(test);
    case u'$': return value.ends_with(test);
    case u'*': return test.empty() || value.index_of(test) >= 0;
    default: return true;
  }
}

// p = step × n + offset for some n >= 0, in 64 bits.
bool position_matches(int64_t p, int64_t step_size, int64_t offset) {
  if (step_size == 0) return p == offset;
  int64_t d = p - offset;
  return d % step_size == 0 && d / step_size >= 0;
}

bool sibling_has_tag(element* e, uint32_t t, bool previous, bool next) {
  if (previous)
    for (element* s = e->get_previous_element_sibling(); s; s = s->get_previous_element_sibling())
      if (s->tag == t) return true;
  if (next)
    for (element* s = e->get_next_element_sibling(); s; s = s->get_next_element_sibling())
      if (s->tag == t) return true;
  return false;
}

int children_with_tag(element* e, uint32_t t, int enough) {
  int n = 0;
  for (element* c = e->get_first_element_child(); c && n < enough; c = c->get_next_element_sibling())
    if (c->tag == t) ++n;
  return n;
}

bool language_matches(tool::wchars wanted, tool::wchars actual) {
  int64_t dash = actual.index_of(u'-');
  tool::wchars first = dash < 0 ? actual : actual.head(size_t(dash));
  if (wanted.index_of(u'-') >= 0) return dash >= 0 && wanted == actual;
  return wanted == first;
}

bool theme_matches(tool::wchars wanted, tool::wchars actual) {
  int64_t dash = actual.index_of(u'-');
  if (dash < 0) return wanted == actual;
  return wanted == actual.head(size_t(dash)) || (size_t(dash) + 1 < actual.length && wanted == actual.sub(size_t(dash) + 1));
}

// The place among siblings, the language and the theme, in that order.
bool rare_tests_pass(const style_def::rare_test_set& r, element* e) {
  element* parent = e->parent();
  bool structural = r.nth_set || r.nth_last_set || r.single_child_of_type || r.children_of_type || r.only_child ||
                    r.only_of_type || r.first_of_type || r.last_of_type;
  if (structural) mark(e, flag::position_tested);
  if (r.nth_set && parent && !position_matches(int64_t(e->element_index()) + 1, r.nth_step, r.nth_offset)) return false;
  if (r.nth_last_set && parent &&
      !position_matches(int64_t(parent->element_child_count()) - e->element_index(), r.nth_last_step, r.nth_last_offset))
    return false;
  if (r.single_child_of_type && children_with_tag(e, r.single_child_of_type, 2) != 1) return false;
  if (r.children_of_type && children_with_tag(e, r.children_of_type, 1) == 0) return false;
  if (r.only_child && !(parent && e->element_index() == 0 && parent->element_child_count() == 1)) return false;
  if (r.only_of_type && !(parent && !sibling_has_tag(e, e->tag, true, true))) return false;
  if (r.first_of_type && !(parent && !sibling_has_tag(e, e->tag, true, false))) return false;
  if (r.last_of_type && !(parent && !sibling_has_tag(e, e->tag, false, true))) return false;
  if (!r.language.is_empty() && !language_matches(r.language, e->get_lang())) return false;
  if (!r.theme.is_empty() && !theme_matches(r.theme, e->get_theme())) return false;
  return true;
}

// The element a compound tests: a generated node of the compound's pseudo-element stands for
// its owner; null when it is a generated node of another kind.
element* tested_element(const style_def& c, element* e) {
  if (!c.has_pseudo_element() || !is_generated_node(e)) return e;
  return e->tag == generated_tag_of(c.pseudo_element) ? e->get_layout_parent() : nullptr;
}

}  // namespace

bool is_generated_node(const element* e) {
  return e->tag >= uint32_t(tag::id_before) && e->tag <= uint32_t(tag::id_shade);
}

element* selector_parent(element* e) {
  if (e->has_state(state::popup) || is_generated_node(e)) return e->get_layout_parent();
  return e->parent();
}

bool style_def::match_in_scope(element* e, element* scope, style_ancestors* ancestors) {
  // The element's own test first: finding the document for the media condition climbs the tree.
  if (!match_compound(e, scope)) return false;
  if (condition) {
    document* d = e->get_owner_document();
    view* v = d ? d->get_document_view() : nullptr;
    if (!d || !v || !media_condition_holds(v, d, condition.ptr())) return false;
  }
  element* from = e;
  if (has_pseudo_element() && is_generated_node(e)) from = e->get_layout_parent();
  if (!left) return true;
  // A chain naming what no ancestor carries fails without climbing to the root.
  if (ancestors && !ancestors->may_match(*e, *this)) return false;
  return from && match_chain(this, from, scope);
}

bool style_def::match_compound(element* e, element* scope) {
  element* t = tested_element(*this, e);
  if (!t) return false;
  uint64_t st = t->state;
  if (tests_state) st = t->effective_state() | (scope && t == scope ? root_state : 0);
  return match_compound_tests(t, st, scope) && !match_negations(t, st, scope);
}

bool style_def::match_negations(element* e, uint64_t st, element* scope) {
  for (style_def* n = negations.ptr(); n; n = n->left.ptr())
    if (n->match_compound_tests(e, st, scope) && !n->match_negations(e, st, scope)) return true;
  return false;
}

bool style_def::match_compound_tests(element* e, uint64_t st, element* scope) {
  e = tested_element(*this, e);
  if (!e) return false;
  if (type_test == any_type) {
    if (is_generated_node(e)) return false;
  } else if (type_test != 0 && (e->tag != type_test || e->tag >= 0xFFFFFFFEu)) {
    return false;
  }
  if (bound_attributes && e->attributes.at_count == 0) return false;
  if (!id.is_empty()) {
    const attribute_item* item = e->attributes.find(attribute::id_id);
    if (!item || item->value != id) return false;
  }
  for (const attribute_test& t : attribute_tests)
    if (!attribute_test_passes(*e, t)) return false;
  if (rare && !rare_tests_pass(*rare, e)) return false;
  if (state_mask) {
    e->style_state_mask |= state_mask;
    if (state_mask & root_state) {
      if (scope ? e != scope : !e->is_document()) return false;
    }
    if ((st & state_mask) != state_mask) return false;
  }
  return true;
}

}  // namespace html
