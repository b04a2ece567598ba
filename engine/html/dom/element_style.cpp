// How an element gets its computed style: unstyled ancestors first, a style lent by an element
// that would compute the same (style_sharing.h), else the cascade in its fixed order and
// interning in the document's pool, and the "style" attribute moving to the runtime style.
#include <algorithm>
#include <utility>

#include "html/css/css_parser.h"
#include "html/css/element_context.h"
#include "html/css/master_style_sheet.h"
#include "html/css/style_bag.h"
#include "html/css/style_sets.h"
#include "html/dom/ancestor_memo.h"
#include "html/dom/cascade_sources.h"
#include "html/dom/document.h"
#include "html/dom/edit_count.h"
#include "html/dom/element.h"
#include "html/dom/holders.h"
#include "html/dom/style_sharing.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/style/matched_styles.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"
#include "html/view/view.h"

namespace html {

namespace {

thread_local uint64_t styles_computed = 0;

// Releases the computing mark on every way out of compute_style.
struct style_computing_scope {
  element* e;
  uint32_t was;
  explicit style_computing_scope(element* el) : e(el), was(el->internal_flags & flag::computing_style) {
    e->internal_flags |= flag::computing_style;
  }
  ~style_computing_scope() { e->internal_flags = (e->internal_flags & ~flag::computing_style) | was; }
};

// Styles the unstyled layout ancestors from the top down, so that no computation recurses
// into its parent's; each is styled in the document it lies in (d for e's own). lp is e's
// layout parent; false when it was styled already.
bool style_ancestors_top_down(element* lp, view* v, document* d) {
  if (!lp->used_style->is_placeholder()) return false;
  // Each ancestor restyled may repaint its clip box: found in one climb for the whole chain.
  ancestor_memo_scope clips(v ? &v->clip_searches : nullptr);
  // Held: restyling an ancestor may drop its layout and with it the anonymous blocks below.
  tool::array<std::pair<element_handle, document*>> chain;
  for (; lp && lp->used_style->is_placeholder() && !lp->is_disposed() && !lp->has_flag(flag::computing_style);
       lp = lp->get_layout_parent()) {
    if (lp->is_document()) d = static_cast<document*>(lp);
    chain.push({element_handle(lp), d});
    if (lp->is_document()) d = lp->parent() ? lp->parent()->get_owner_document() : nullptr;
  }
  for (size_t i = chain.length(); i-- > 0;)
    if (chain[i].first->used_style->is_placeholder() && chain[i].second)
      chain[i].first->compute_style(v, chain[i].second, true, false);
  return true;
}

// Layout parent states the element takes over: direction and editability.
void inherit_parent_states(element* e, const element* parent) {
  if (parent->has_state(state::ltr)) e->state = (e->state | state::ltr) & ~state::rtl;
  else if (parent->has_state(state::rtl)) e->state = (e->state | state::rtl) & ~state::ltr;
  if (parent->has_state(state::content_editable))
    e->state = (e->state | state::content_editable) & ~state::content_non_editable;
}

bool style_shows_images(const style& s, const element& e) {
  if (e.has_state(state::popup)) return true;
  return int_is_set(s.display) && s.display != style::display_none && s.visibility != style::collapse &&
         s.visibility != style::visibility_none;
}

// The style set the element's own blocks name, else the one its parent passes down, into the
// accumulator.
void cascade_take_style_set(matched_styles& acc, const style& parent) {
  tool::string set, base;
  uint32_t appearance = uint32_t(parent.appearance);
  bool named = false;
  for (size_t i = 0; i < acc.entries.length(); ++i) {
    const style_prop_bag* b = acc.entries[i].block.ptr();
    if (!b) continue;
    named |= b->get_style_set(set);
    named |= b->get_style_set_base(base);
    b->get_appearance(appearance);
  }
  acc.style_set_named = named;
  if (!named) acc.style_set = parent.effective_style_set();
  else acc.style_set = int32_t(appearance) == style::appearance_none && !base.is_empty() ? base : set;
}

}  // namespace

uint64_t style_computation_count() { return styles_computed; }

const style* element::style_for_view(view* v) {
  if (!used_style->is_placeholder() || is_disposed() || has_flag(flag::computing_style)) return used_style.ptr();
  document* d = get_owner_document();
  if (!d) return used_style.ptr();
  return compute_style(v ? v : d->get_document_view(), d, true, false), used_style.ptr();
}

const style* element::compute_style(view* v, document* d, bool notify, bool no_sharing, bool keep_matched) {
  if (is_disposed()) return style::placeholder();
  // A style computed again replaces one that readers may have read.
  if (!used_style->is_placeholder()) note_content_changed();
  element_handle hold(this);
  style_computing_scope computing(this);
  if (!has_flag(flag::states_derived)) derive_attribute_states();
  element* lp = get_layout_parent();
  if (lp) {
    // A document's layout parent is the frame holding it, styled by the document it lies in.
    bool styled_up = style_ancestors_top_down(lp, v, is_document() ? lp->get_owner_document() : d);
    if (!computed_style->is_placeholder()) return computed_style.ptr();
    // Styling the ancestors ran their hooks and may have dropped the anonymous block that was
    // the layout parent: it is read anew.
    if (styled_up) lp = get_layout_parent();
    if (lp) inherit_parent_states(this, lp);
  }
  uint64_t before = state;
  if (!d) return used_style.ptr();
  ++styles_computed;
  box_flags &= ~(match_keepable | match_kept);
  keep_matched = keep_matched && matched && !d->is_document_fragment();
  style_sharing_cache& sharing = d->get_style_bag().style_sharing();
  // Kept blocks find their style in the matched style cache without a lender's search.
  // The lender stays in the tree until its style is taken: nothing runs in between.
  element* lender = no_sharing || keep_matched || d->is_document_fragment() ? nullptr : sharing.find(*this, lp, *d);
  if (lender) {
    computed_style = lender->used_style;
    used_style = computed_style;
    matched = lender->matched;
  } else {
    compute_style_in_context(v, d, keep_matched);
  }
  internal_flags &= ~flag::restyle_requested;
  if (d->is_document_fragment()) return (used_style = computed_style).ptr();
  // Nothing ran since a lender was found; after a cascade the layout parent is read anew.
  sharing.remember(*this, lender ? lp : get_layout_parent(), lender);
  const style& n = *computed_style;
  const style& p = *previous_style;
  bool dropped = false;
  if (int_or_zero(n.display) != int_or_zero(p.display) || int_or_zero(n.flow) != int_or_zero(p.flow)) {
    drop_layout(v);
    dropped = true;
  }
  if (style_shows_images(n, *this)) n.load_images(v, this);
  if (generated()) sync_pseudo_elements(v, &n);
  bool incomplete_changed = ((before ^ state) & state::incomplete) != 0;
  if (notify && (dropped || incomplete_changed || (&n != &p && style::differs(n, p)))) on_style_computed(v, d);
  return computed_style.ptr();
}

void element::compute_style_in_context(view* v, document* d, bool keep_matched) {
  matched_styles_lease lease;
  matched_styles& acc = lease.get();
  uint64_t states = state & ~state::ready;
  const style* parent = nullptr;
  bool must_stay_private = false;
  tool::handle<matched_rules> kept = keep_matched ? kept_matched_rules(v, states, parent) : nullptr;
  if (kept) {
    kept->fill(acc);
    box_flags |= match_kept;
  } else {
    must_stay_private = cascade_style(parent, v, d, acc);
    // Rules written for pseudo-elements ask the element to generate them.
    acc.flags |= acc.pseudo_element_mask & (style::has_before | style::has_after | style::has_marker | style::has_shade);
  }
  // Elements matching the same blocks under the same parent style compute the same style,
  // unless something of the element itself takes part. Mark rules take no part: the style of
  // marked text is cascaded anew from the element (compute_pseudo_style).
  matched_style_cache& cache = d->get_style_bag().computed_styles();
  bool keyed = !must_stay_private && !runtime_style() && css_variables().is_empty() &&
               get_layout_parent() && matched_style_cache::parent_is_key(*parent);
  uint32_t blocks_hash = !keyed ? 0 : kept ? kept->blocks_hash : acc.blocks_hash();
  matched_style_cache::hit known = keyed ? cache.find(*parent, tag, states, acc, blocks_hash) : matched_style_cache::hit{};
  if (known.computed) {
    computed_style = known.computed;
    used_style = computed_style;
    matched = known.matched;
    layer_animations_on_used_style(v);
    return;
  }
  tool::handle<style> s(new style());
  element_context ctx(v, this, d);
  ctx.set_style(s.ptr());
  acc.apply(s.ptr(), &ctx, false);
  for (const matched_styles::entry& e : acc.entries)
    if (e.block && e.block->has_linked_style()) {
      acc.apply(s.ptr(), &ctx, true);
      break;
    }
  // The element's own variables win over the rules'.
  s->vars.merge(css_variables());
  adjust_computed_style(v, d, s.ptr());
  copy_inheritable_style(v, *parent, *s);
  s->reads_element = ctx.read_element;
  if (s->unshareable || runtime_style() || must_stay_private || !css_variables().is_empty()) {
    s->unshareable = 1;
    computed_style = s;
    matched = nullptr;
  } else {
    computed_style = d->get_style_bag().intern_style(*s);
    if (keyed && !kept) kept = new matched_rules(acc, states, blocks_hash);
    matched = keyed ? kept : nullptr;
    if (keyed && !ctx.read_element) cache.remember(*parent, tag, kept.ptr(), computed_style);
  }
  used_style = computed_style;
  layer_animations_on_used_style(v);
}

bool element::cascade_style(const style*& parent_style, view* v, document* d, matched_styles& out) {
  parent_style = get_inherited_style_source(v);
  ensure_application_object();
  tool::handle<style_bag> master = get_master_style_bag();
  if (tool::handle<style_prop_list> defaults = tag_default_style(int32_t(tag_id()), d->is_svg_root()))
    out.add(defaults.ptr(), 0);
  if (d->is_document_fragment()) return false;
  add_attribute_styles(this, v, d, out);
  if (master) master->collect_matching(this, nullptr, out, 0);
  size_t own_from = out.entries.length();
  doc_style_bag& bag = d->get_style_bag();
  bag.collect_matching(this, nullptr, out, 0);
  // The master sheet names the sets of the built-in controls ("button { style-set: std-button }").
  cascade_take_style_set(out, *parent_style);
  const tool::string& set_name = out.style_set;
  if (!set_name.is_empty() && !collect_style_set_rules(bag, this, out, set_name) && master) {
    size_t set_from = out.entries.length();
    collect_style_set_rules(*master, this, out, set_name);
    // A built-in set is part of the master sheet: the document's own rules come after it.
    std::rotate(out.entries.begin() + own_from, out.entries.begin() + set_from, out.entries.begin() + out.entries.length());
  }
  if (style_set_holder* holder = resolve_style_set()) collect_holder_sets(this, holder, d, out);
  if (d->parse_style_attributes) parse_style_attribute();
  if (style_prop_map* own = runtime_style()) out.add_block(own, false);
  return out.has_animated_style;
}

bool element::parse_style_attribute() {
  tool::ustring text;
  if (!attributes.try_get(attribute::id_style, text)) return false;
  extras().runtime_style = parse_style_declarations(text);
  attributes.remove(attribute::id_style);
  return true;
}

const style* element::resolve_used_style(view* v, document* d, bool notify) {
  note_content_changed();
  if (!computed_style->unshareable) {
    tool::handle<style> copy(new style(*computed_style));
    copy->unshareable = 1;
    computed_style = copy;
  }
  if (style_prop_map* own = runtime_style()) {
    element_context ctx(v, this, d);
    ctx.set_style(computed_style.ptr());
    own->apply_vars(computed_style.ptr());
    own->apply_to(&ctx, computed_style.ptr(), style::merge_all, false);
    own->apply_to(&ctx, computed_style.ptr(), style::merge_all, true);
  }
  if (notify) on_style_computed(v, d);
  else used_style = computed_style;
  return computed_style.ptr();
}

matched_rules* element::kept_matched_rules(view* v, uint64_t states, const style*& parent) {
  if (matched->states != states || matched->style_set_named || runtime_style() || !css_variables().is_empty())
    return nullptr;
  parent = get_inherited_style_source(v);
  // The set a parent passes down may have changed with its style.
  if (!(parent->effective_style_set() == matched->style_set)) return nullptr;
  ensure_application_object();
  return matched.ptr();
}

const style* element::get_inherited_style_source(view* v) {
  if (element* lp = get_layout_parent()) return lp->style_for_view(v);
  if (!v) v = get_document_view();
  return v ? v->get_default_font() : detached_base_style();
}

}  // namespace html
