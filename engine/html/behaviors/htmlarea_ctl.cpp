// The selectable area's life, its selection and the caret that fades after a click: full for a
// moment, then 5 alpha steps every 20 ms, gone after about a second.
#include "html/behaviors/htmlarea_ctl.h"

#include <cmath>

#include "html/behaviors/behavior_events.h"
#include "html/dom/common_ancestors.h"
#include "html/dom/element.h"
#include "html/dom/text_position.h"
#include "html/markup/attribute_names.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr uint64_t fade_timer = 0;
constexpr uint32_t fade_step_ms = 20;
constexpr int fade_step = 5, fade_floor = 10;

gool::rect moved(gool::rect r, gool::point by) {
  r.left += by.x;
  r.right += by.x;
  r.top += by.y;
  r.bottom += by.y;
  return r;
}

}  // namespace

gool::argb area_selection::get_caret_color(view* v) { return owner ? owner->caret_color(v) : 0; }
gool::argb area_selection::get_selection_background(view* v) { return owner ? owner->colors(v).back : 0; }
gool::argb area_selection::get_inactive_selection_background(view* v) {
  return owner ? (owner->colors(v).back & 0x00FFFFFFu) | 0xD8000000u : 0;
}
gool::argb area_selection::get_selection_color(view* v) { return owner ? owner->colors(v).text : 0; }
element* area_selection::get_root_element() { return owner ? owner->area_element() : nullptr; }
bool area_selection::select(view* v, bookmark to_caret, bookmark to_anchor) {
  return owner && owner->select(v, std::move(to_caret), std::move(to_anchor));
}

bool area_selection::draw_caret(view* v, gool::graphics* gx, const text_position& p) { return owner && owner->draw_caret(v, gx, p); }

bool htmlarea_ctl::draw_caret(view* v, gool::graphics* gx, const text_position& p) {
  gool::argb c = caret_color(v);
  if ((c >> 24) == 0) return false;
  gool::rect r = p.caret_rect();
  if (r.right <= r.left) r.right = r.left + 1;
  gx->fill_rect_color(r, c);
  return true;
}

htmlarea_ctl::htmlarea_ctl(tool::chars name)
    : name_(name), selection_(new area_selection(this)), anchor(selection_->anchor), caret(selection_->caret) {}

htmlarea_ctl::~htmlarea_ctl() { selection_->owner = nullptr; }

bool htmlarea_ctl::attach(view*, element* e) {
  element_ = e;
  return true;
}

void htmlarea_ctl::detach(view* v, element* e) {
  if (v && element_) v->kill_element_timer(element_, fade_timer, view::view_timer_kind);
  element_ = nullptr;
  caret = anchor = bookmark();
  selection_->type = selection_ctx::type_unknown;
}

element* htmlarea_ctl::root_for_node(node* n) {
  if (!n) return nullptr;
  element* root = get_root();
  element* self = n->get_element_self();
  element* block = self ? self->find_block_container(n->get_document_view()) : nullptr;
  return block && root && block->is_inside(root, false) ? block : root;
}

element* htmlarea_ctl::root_for_bookmark(const bookmark& b) { return b.is_live() ? root_for_node(b.target.ptr()) : get_root(); }

bool htmlarea_ctl::move_caret_in_root(view* v, bookmark& b, int kind, gool::point at) {
  return element::move_caret_within(v, get_root(), b, kind, at);
}

bool htmlarea_ctl::is_focusable(const element* e) const { return !e->attributes.has(attribute::id_disabled); }

bool htmlarea_ctl::on_method_call(view*, element*, method_params& call) { return call.call_kind == method_params::click; }

selection_ctx::colors htmlarea_ctl::colors(view* v) const {
  return selection_ctx::colors_from_style(element_ && v ? element_->get_style(v) : nullptr);
}

gool::argb htmlarea_ctl::caret_color(view* v) {
  const style* s = element_ && v ? element_->get_style(v) : nullptr;
  selection_ctx::colors c = selection_ctx::colors_from_style(s);
  bool own_caret = s && s->text_selection_caret_color != gool::color_unset;
  gool::argb base = own_caret ? c.caret : c.back;
  return (base & 0x00FFFFFFu) | (uint32_t(caret_alpha_) << 24);
}

bool htmlarea_ctl::is_collapsed() const { return caret.same_as(anchor); }

bool htmlarea_ctl::select(view* v, bookmark to_caret, bookmark to_anchor) {
  if (!element_) return false;
  refresh_caret(v);
  if (!to_anchor.is_live()) to_anchor = bookmark();
  if (!selection_->selection_ctx::select(v, to_caret, to_anchor)) return false;
  if (caret.is_live() && scroll_caret_into_view(v)) show_caret(v, true);
  refresh_caret(v);
  post_behavior_event(v, element_, behavior_code::state_change, 0, element_, true);
  return true;
}

gool::rect htmlarea_ctl::caret_area(view* v, const bookmark& b) const {
  if (!element_ || !b.is_live() || !b.target->is_inside(element_, false)) return {};
  text_position p;
  if (!b.get_text_position(v, p)) return {};
  gool::rect r = b.caret_rect(v);
  if (r.is_empty()) return {};
  r.right = std::max(r.right, r.left + 1);
  return {r.left - 3, r.top - 3, r.right + 3, r.bottom + 3};
}

void htmlarea_ctl::refresh_caret(view* v) {
  if (!v || !element_) return;
  // The whole area repaints for a range: the highlight may cover any of its lines.
  gool::rect r = is_collapsed() ? caret_area(v, caret) : gool::rect();
  if (!is_collapsed() || !r.is_empty()) {
    gool::point at = element_->get_position_in_view(v);
    v->refresh_element_area(element_, r.is_empty() ? r : moved(r, {-at.x, -at.y}));
  }
}

bool htmlarea_ctl::scroll_caret_into_view(view* v) {
  gool::rect r = caret_area(v, caret);
  if (r.is_empty()) return false;
  element* scroller = element_->find_scrollable_ancestor(v, true);
  if (!scroller || !element_->is_visible_up_to(v)) return false;
  v->scroll_to_view(element_, r, false, 2, false);
  return true;
}

void htmlarea_ctl::show_caret(view* v, bool on) {
  if (!v || !element_) return;
  if (!on) {
    caret_alpha_ = 0;
    v->kill_element_timer(element_, fade_timer, view::view_timer_kind);
    return;
  }
  if (!caret.is_live() || caret_alpha_ == 255) return;
  caret_alpha_ = 255;
  v->set_element_timer(element_, fade_step_ms, fade_timer, view::view_timer_kind);
}

bool htmlarea_ctl::on_timer(view* v, element*, uint64_t key, uint32_t kind) {
  if (kind != view::view_timer_kind || !element_) return false;
  bool fading = key == fade_timer && caret_alpha_ > fade_floor;
  caret_alpha_ = fading ? caret_alpha_ - fade_step : 0;
  refresh_caret(v);
  return fading;
}

bool htmlarea_ctl::draw_content(view* v, gool::graphics* gx, element* e, gool::point origin) {
  if (!v) return false;
  selection_ctx* previous = v->current_selection_ctx;
  v->current_selection_ctx = selection_.ptr();
  v->draw_element_content(e, gx, origin);
  v->current_selection_ctx = previous;
  return true;
}

}  // namespace html::behavior
