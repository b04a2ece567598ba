// What an element does once its style was recomputed: it rebinds its behaviors to the
// "behavior" list, keeps its pseudo-elements in step with the style, and asks the view for the
// smallest update that covers the difference between the old style and the new one.
#include <utility>

#include "html/behaviors/ctl.h"
#include "html/dom/ancestor_memo.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/kinds/block_stack.h"
#include "html/layout/marker_element.h"
#include "html/markup/tags.h"
#include "html/style/css_content.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

bool style_displayed(const style& s) {
  return int_is_set(s.display) && s.display != style::display_none && s.visibility != style::visibility_none;
}

// The names of a "behavior" list, split at spaces.
tool::array<tool::string> behavior_names(const tool::string& list) {
  tool::array<tool::string> out;
  tool::chars rest = list.to_slice();
  size_t start = 0;
  for (size_t i = 0; i <= rest.length; ++i)
    if (i == rest.length || rest[i] == ' ') {
      if (i > start) out.push(tool::string(rest.sub(start, i)));
      start = i + 1;
    }
  return out;
}

bool names_contain(const tool::array<tool::string>& names, const tool::string& name) {
  for (const tool::string& n : names)
    if (n == name) return true;
  return false;
}

// Detaches what the new list drops and attaches what it adds; "none" or an empty list drops
// every behavior, and a "video" behavior makes the whole chain anew. The view's highlighter
// is no style's to take away: it stays until the view moves it.
void sync_behaviors(element* e, view* v, const tool::string& list) {
  tool::array<tool::string> current;
  ctl* highlighter = v ? v->debug_highlight.ptr() : nullptr;
  visit_behaviors(e->behaviors, [&](ctl* b) {
    tool::string name = b->get_name();
    if (b != highlighter && !name.is_empty() && name[0] != ' ') current.push(name);
    return false;
  });
  tool::array<tool::string> wanted = behavior_names(list);
  bool drop_all = e->is_disposed() || wanted.is_empty() || list == tool::chars("none");
  bool recreate = !drop_all && names_contain(current, tool::string("video"));
  for (const tool::string& name : current)
    if (drop_all || recreate || !names_contain(wanted, name)) e->detach_behavior_by_name(v, name.to_slice());
  if (!drop_all)
    for (const tool::string& name : wanted)
      if (recreate || !names_contain(current, name))
        e->attach_named_behavior(v, name.to_slice());
  // The controls now in the chain learn that the list was applied.
  if (v) v->notify_element_ctls(e, 0);
}

// Brings the behaviors in step with the style's list, styling the element again if it has no
// style yet; false when the element was disposed or taken out of its parent meanwhile.
bool rebind_behaviors(element* e, view* v, document* d, const tool::string& list, bool computed) {
  // Nothing attached, nothing asked for and a style in place: nothing to detach, attach or tell.
  if (e->behaviors || !list.is_empty() || !computed) {
    element_handle hold(e);
    uint32_t guard = e->internal_flags & flag::style_computed_guard;
    e->internal_flags |= flag::style_computed_guard;
    sync_behaviors(e, v, list);
    if (!e->is_disposed() && e->parent() && e->computed_style->is_placeholder()) e->compute_style(v, d, false, false);
    e->internal_flags = (e->internal_flags & ~flag::style_computed_guard) | guard;
  }
  return !e->is_disposed() && e->parent();
}

// Repaints the nearest clipping ancestor (the element itself when it has a box of its own) over
// its outline and ink boxes, both in that ancestor's own coordinates as the view takes them.
void repaint_ink_area(element* e, view* v) {
  if (!v) return;
  // A restyle pass repaints many elements of one branch: it climbs to their clip box once.
  auto parent_of = [](element* x) { return x->parent(); };
  auto is_clip = [](element* x) { return x->is_clip_box(); };
  auto topmost = [](element* x) { return x; };
  element* clip = v->clip_searches ? v->clip_searches->find(e, parent_of, is_clip, topmost) : e->find_clip_ancestor();
  if (!clip) return;
  gool::rect area = clip->outline_box(v, 0);
  area.unite(clip->ink_box(v));
  v->refresh_element_area(clip, area);
}

// The behaviors that take notifications learn the update kind the change asked for.
void notify_style_change(element* e, view* v, int level) {
  visit_behaviors(e->behaviors, [&](ctl* b) {
    if (b->subscriptions & ctl::subscription_notification) b->on_notification_0800(v, e, uint32_t(level));
    return false;
  });
}

}  // namespace

void element::on_style_computed(view* v, document* d) {
  // The styles replaced are held here: what the element is told below may style it again.
  tool::handle<style> n = computed_style;
  bool computed = !n->is_placeholder();
  tool::handle<style> p = computed ? std::exchange(previous_style, n) : previous_style;
  bool shows_new = computed && (shown_style->is_placeholder() || !style_displayed(*n));
  tool::handle<style> started_from = shows_new ? std::exchange(shown_style, n) : shown_style;
  if (element* lp = get_layout_parent()) {
    if (n->transforms) lp->internal_flags |= flag::transformed_child;
    if (!n->letter_spacing.is_undefined()) {
      lp->internal_flags |= flag::letter_spacing;
      internal_flags |= flag::letter_spacing;
    }
  }
  if (!(n->behavior == p->behavior) || int_or_zero(n->display) != int_or_zero(p->display) ||
      style_displayed(*n) != style_displayed(*p))
    if (!rebind_behaviors(this, v, d, n->behavior, computed)) return;
  if (int_is_set(n->position) && n->position != style::position_static && n->z_index != p->z_index)
    set_layer_root_link(nullptr);
  // ---- Stack order ----
  // A stack sorts its children by z-index only when laid out or told of a change.
  if (n->z_index != p->z_index)
    if (element* lp = get_layout_parent()) block_stack::child_order_changed(*lp);
  sync_pseudo_elements(v, n.ptr());
  if (!p->is_placeholder() && (p->display != n->display || p->list_style_type != n->list_style_type)) forget_list_numbers();
  if (!p->is_placeholder() && (p->overflow_x != n->overflow_x || p->overflow_y != n->overflow_y))
    post_method(v, &element::setup_scrolling_b, true);
  // Held: starting an animator may compute the style again.
  tool::handle<style> used_hold = used_style;
  const style& used = *used_hold;
  int level = p->is_placeholder() ? 0 : style::change_kind(p.ptr(), &used);
  if (d) animate_style_change(v, d, started_from.ptr(), p.ptr(), level);
  switch (level) {
    case 2: repaint_ink_area(this, v); break;
    case 3: repaint_ink_area(this, v), request_update(v, 3); break;
    case 4:
    case 5: request_update(v, level); break;
    default: break;
  }
  if (level != 0) {
    if (float_or_zero(p->zoom) != float_or_zero(used.zoom)) invalidate_style(v, false);
    if (style_displayed(*p) != style_displayed(used) && v)
      if (element* up = parent()) v->request_update(up, 5);
  }
  if (used_style->is_placeholder() && v) v->queue_update(this, 1);
  if (!is_document()) state |= state::ready;
  if (v && has_flag(flag::value_held) && is_connected()) apply_held_value(v);
  // Script classes and aspects the style declares.
  if (v) v->on_element_style_resolved(this, p.ptr());
  if (level != 0) notify_style_change(this, v, level);
}

void element::sync_pseudo_elements(view* v, const style* n) {
  // An element that generates nothing and never did needs no record of it.
  constexpr uint32_t generating = style::has_before | style::has_after | style::has_marker | style::has_shade;
  if (!generated() && n->content.is_undefined() && (n->flags & generating) == 0) return;
  css_content* gc = get_css_content();
  bool had_text = bool(gc->generated_text);
  bool changed = sync_content_text(v, n);
  // A generated box's text lies in the flow of the paragraph laying it out: that flow goes.
  if (changed && had_text && has_flag(flag::generated_for_style))
    if (element* lp = get_layout_parent()) {
      auto is_this = [this](node* x) { return x == this; };
      generated_content_ctx ctx{v, is_this};
      if (lp->update_generated_content(ctx)) {
        lp->drop_layout(v);
        lp->request_update(v, update_queue::measure);
      }
    }
  auto keep = [&](element_handle& slot, uint32_t pseudo_tag, bool wanted, bool counts) {
    if (wanted && !slot) {
      slot = new element(pseudo_tag);
      slot->set_parent(this);
      slot->internal_flags |= flag::generated_for_style;
      changed |= counts;
    } else if (!wanted && slot && slot->tag == pseudo_tag) {
      element_handle gone = std::move(slot);
      gone->dispose_node(v);
      changed |= counts;
    }
  };
  if (!has_flag(flag::synthetic_structure)) {
    keep(gc->after, tag::id_after, (n->flags & style::has_after) != 0, true);
    keep(gc->before, tag::id_before, (n->flags & style::has_before) != 0, true);
  }
  bool wants_marker = (n->flags & style::has_marker) != 0;
  if (wants_marker && !gc->marker) gc->marker = create_marker_element(this, v, {});
  keep(gc->marker, tag::id_marker, wants_marker, false);
  keep(gc->shade, tag::id_shade, (n->flags & style::has_shade) != 0, false);
  if (changed) drop_layout(v);
}

}  // namespace html
