// Drawing one element: whether it paints at all, its opacity and filter layers and its transform
// around the three passes, with the paint context (element and style) set on the graphics and
// the thread for what the passes draw.
#include <algorithm>
#include <cmath>
#include <utility>

#include "gool/application.h"
#include "gool/filter_reach.h"
#include "gool/paint_guards.h"
#include "html/dom/document.h"
#include "html/dom/element_class.h"
#include "html/layout/layout_data.h"
#include "html/markup/tags.h"
#include "html/paint/box_paint.h"
#include "html/paint/filter_graph.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "tool/os/stack_room.h"

namespace html {

namespace {

thread_local element* element_draw_current = nullptr;

// The paint context of a draw: the element (a generated text wrapper's parent) and its style on
// the graphics and the thread, put back when the draw ends.
class element_draw_context {
public:
  element_draw_context(element* e, gool::graphics* gx, const style* s)
      : gx_(gx), saved_element_(element_draw_current), saved_graphics_element_(gx->current_element),
        saved_style_(gx->current_style) {
    element* context = e;
    if (e->tag == tag::id_text && e->has_state(state::synthetic) && e->parent()) context = e->parent();
    element_draw_current = context;
    gx->current_element = context;
    gx->current_style = s;
  }
  ~element_draw_context() {
    element_draw_current = saved_element_;
    gx_->current_element = saved_graphics_element_;
    gx_->current_style = saved_style_;
  }
  element_draw_context(const element_draw_context&) = delete;
  element_draw_context& operator=(const element_draw_context&) = delete;

private:
  gool::graphics* gx_;
  element* saved_element_;
  const element* saved_graphics_element_;
  const style* saved_style_;
};

bool element_draw_shown(const style& s) {
  return s.display != style::unset && s.display != style::display_none &&
         (s.visibility == style::unset || s.visibility == style::visible);
}

// The layout is measured since it was last invalidated.
bool element_draw_layout_valid(const element& e) {
  return e.has_layout_data() && e.layout->set_up && e.layout->min_content_width != layout_data::unset;
}

// Lays out an element whose layout is stale: at its content size, or, when that is empty, at
// the sizes its style gives within its parent.
void element_draw_lay_out(view* v, element* e, bool size_fallback) {
  e->ensure_layout(v);
  if (!e->has_layout_data() || element_draw_layout_valid(*e)) return;
  int w = e->layout->content_width, h = e->layout->content_height;
  if (size_fallback && (w < 1 || h < 1)) {
    if (element* p = e->parent(); p && p->has_layout_data()) {
      e->get_min_content_width(v);
      e->get_max_content_width(v);
      w = e->get_width_value(v);
      h = e->get_height_value(v);
    }
  }
  e->layout_width(v, std::max(0, w));
  e->layout_height(v, std::max(0, h));
}

uint8_t element_draw_opacity(const style& s) {
  int32_t o = s.opacity;
  if (o < 0 || o > 255) return 255;
  return uint8_t(o);
}

// A layer covers the ink box (with the filters' reach) within the visible area, and never more
// than an offscreen surface can hold a side, so that a huge box does not ask for a huge layer.
// Content just outside the visible area still blurs into it: the area is grown by the reach.
gool::rect element_draw_layer_rect(gool::graphics* gx, gool::rect ink, const gool::rect& reach) {
  constexpr int32_t most = gool::application::max_bitmap_side;
  const gool::rect c = gool::grown_by_sides(gx->clip_box, reach);
  gool::rect r = ink.intersection(c);
  if (int64_t(r.right) - r.left > most) r.right = r.left + most;
  if (int64_t(r.bottom) - r.top > most) r.bottom = r.top + most;
  return r;
}

}  // namespace

element* element::being_drawn() { return element_draw_current; }

void element::draw(view* v, gool::graphics* gx, gool::point origin, bool hooks) {
  // Past the layout depth limit nothing is laid out; a tree deeper than the stack holds stops
  // being drawn where the stack runs low.
  if (!gx || layout_depth > max_layout_depth || tool::stack_running_low()) return;
  if (v && v->is_root_element_of(gx, this)) return;
  element_handle hold(this);
  tool::handle<style> s(const_cast<style*>(get_style(v)));
  if (!s) return;
  shown_style = computed_style;
  if (!element_draw_shown(*s) && !has_state(state::popup)) return;
  if (gx->drawing_backdrop && filter_v::has_filters(s->backdrop_filter.ptr())) return;
  element_draw_context context(this, gx, s.ptr());
  element_draw_lay_out(v, this, true);
  uint8_t opacity = element_draw_opacity(*s);
  if (opacity == 0) return;
  if (int_is_set(s->outline_style) && s->outline_style != 0) gool::count_outline(gx);

  gool::application* app = gx->get_application();
  tool::handle<gool::layer_filter> filter;
  gool::rect reach;
  if (filter_v::has_filters(s->filter.ptr()) && app && app->has_gpu_device()) {
    filter = new element_layer_filter(v, this, s->filter.ptr());
    reach = filter_list_reach(v, this, s->filter.ptr());
  }

  // Opacity and filters paint through a layer over the element's ink box; nothing of an
  // element wholly outside the visible area would show through it.
  auto with_layers = [&] {
    if (opacity == 255 && !filter) {
      draw_to(v, gx, origin, hooks);
      return;
    }
    gool::rect area = element_draw_layer_rect(gx, paint_moved(ink_box(v), origin), reach);
    if (area.is_empty()) return;
    gool::layer layer(gx, area, opacity, filter.ptr());
    draw_to(v, gx, origin, hooks);
  };
  gool::affine_matrix m;
  if (!s->transforms || !transform_at(v, m, origin)) {
    with_layers();
    return;
  }
  // A transform that squashes the element to a line paints nothing.
  if (std::fabs(double(m.m11) * m.m22 - double(m.m12) * m.m21) <= 1e-7) return;
  gool::state_guard state(gx);
  gx->multiply_transform(m);
  // The visible area is kept untransformed: under a transform it culls nothing.
  gool::rect visible = std::exchange(gx->clip_box, gool::unculled_area());
  with_layers();
  gx->clip_box = visible;
}

void element::draw_with_effects(view* v, gool::graphics* gx, gool::point origin, bool hooks) {
  if (!gx || tool::stack_running_low()) return;
  if (v && v->is_root_element_of(gx, this)) return;
  element_handle hold(this);
  tool::handle<style> s(const_cast<style*>(get_style(v)));
  if (!s) return;
  shown_style = computed_style;
  element_draw_context context(this, gx, s.ptr());
  if (int_is_set(s->outline_style) && s->outline_style != 0) gool::count_outline(gx);
  element_draw_lay_out(v, this, false);
  draw_content_pass(v, gx, origin, hooks);
}

void element::refresh_layout(view* v) {
  const style* s = get_style(v);
  if (!has_state(state::popup) &&
      (!s || s->display == style::unset || s->display == style::display_none || s->visibility == style::collapse ||
       s->visibility == style::visibility_none))
    return;
  ensure_layout(v);
  if (s->display == style::display_inline || !has_layout_data()) return;
  layout_width(v, layout->content_width);
  layout_height(v, layout->content_height);
}

bool element::ensure_laid_out(view* v) {
  // A table row is laid out by its table.
  if (klass().is_table_row()) return klass().ensure_laid_out(*this, v);
  if (!has_layout_data() || layout->content_width == 0 || layout->content_height == 0) {
    if (has_state(state::popup)) {
      drop_intrinsic_sizes();
      refresh_layout(v);
      return true;
    }
    if (!is_visible_up_to(v)) return true;
    drop_intrinsic_sizes();
    if (element* cb = get_containing_block(v); cb && cb != this) {
      cb->drop_intrinsic_sizes();
      cb->ensure_laid_out(v);
    }
    if (!element_draw_layout_valid(*this) && is_connected()) {
      ensure_layout(v);
      if (!has_layout_data()) return true;
      layout_width(v, get_width_value(v));
      layout_height(v, get_height_value(v));
      return true;
    }
  }
  if (element_draw_layout_valid(*this)) return false;
  if (document* d = get_owner_document(); d && d != this) d->refresh_layout(v);
  bool stale = !element_draw_layout_valid(*this);
  if (stale) refresh_layout(v);
  return stale;
}

}  // namespace html
