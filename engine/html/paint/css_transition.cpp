// Transitions of computed-style properties: set-up from the two styles, stepping by time, and
// the values in between: lengths, colours, shadow lists and cross-faded images blend;
// integers, enumerations and strings jump; other numbers blend as floats.
#include "html/paint/css_transition.h"

#include <algorithm>

#include "html/css/gradient.h"
#include "html/css/pixels.h"
#include "html/css/shadow_def.h"
#include "html/dom/element.h"
#include "html/markup/css_property_names.h"
#include "html/style/style.h"
#include "html/style/style_property.h"
#include "html/view/view.h"

namespace html {

namespace {

// The property ids the rules name, looked up once.
struct transition_ids {
  int32_t display, visibility, position, opacity, text_shadow, box_shadow, background_image, foreground_image;
  static const transition_ids& get() {
    static const transition_ids ids{css_property_id_scan("display"),      css_property_id_scan("visibility"),
                                    css_property_id_scan("position"),     css_property_id_scan("opacity"),
                                    css_property_id_scan("text-shadow"),  css_property_id_scan("box-shadow"),
                                    css_property_id_scan("background-image"), css_property_id_scan("foreground-image")};
    return ids;
  }
  bool is_discrete(uint32_t id) const { return int32_t(id) == display || int32_t(id) == visibility || int32_t(id) == position; }
};

// Timing values not given (negative) count as 0.
int32_t transition_time(int32_t ms) { return ms < 0 ? 0 : ms; }

shadow_def* transition_shadows(const style& s, bool box) {
  shadow_def* list = box ? s.box_shadow.ptr() : s.text_shadow.ptr();
  return list == shadow_def::none() ? nullptr : list;
}

gool::image* transition_image(const style& s, bool background) {
  return (background ? s.background : s.foreground).image.get_image();
}

// Units that blend directly once both sides share one.
bool transition_unit_blends(int32_t unit) {
  return unit == length::em || unit == length::percent || unit == length::flex || (unit >= length::px && unit <= length::dip) ||
         (unit >= length::vw && unit <= length::ch);
}

length transition_to_device(view* v, element* e, const length& l) {
  pixels p(v, e);
  p.value = l;
  if (e) p.reference_width = e->get_size().width, p.reference_height = e->get_size().height;
  return length::make_ppx(int(p.width()));
}

tool::value transition_length(view* v, element* e, const tool::value& from, const tool::value& to, float p) {
  length a, b;
  a.from_value(from, length::mode_pixels);
  b.from_value(to, length::mode_pixels);
  if (a.unit() != b.unit()) {
    if (a.unit() == length::flex || b.unit() == length::flex) {
      (a.unit() == length::flex ? b : a) = length(0, length::flex);
    } else if (transition_unit_blends(a.unit()) && transition_unit_blends(b.unit())) {
      // Keywords and expressions have no pixels to meet in; they jump below.
      a = transition_to_device(v, e, a);
      b = transition_to_device(v, e, b);
    }
  }
  if (!transition_unit_blends(a.unit()) || a.unit() != b.unit()) return p >= 0.99999f ? to : from;
  double blended = double(a.stored()) + (double(b.stored()) - double(a.stored())) * p;
  return length(int32_t(std::clamp(blended, double(INT32_MIN), double(INT32_MAX))), a.unit()).to_value();
}

tool::value transition_color(const tool::value& from, const tool::value& to, float p) {
  gool::color_ref a = from.type() == tool::value::t_color ? from.bits() : gool::color_unset;
  gool::color_ref b = to.type() == tool::value::t_color ? to.bits() : gool::color_unset;
  gool::color_ref c = interpolate_color_words(a, b, p);
  return c == gool::color_unset ? tool::value() : tool::value::make_color(c);
}

bool either_is(const tool::value& a, const tool::value& b, uint32_t type) { return a.type() == type || b.type() == type; }

// The value between from and to at p, by the kinds of the two.
void transition_blend(view* v, element* e, css_std_property_animator::property_ctx& ctx, float p) {
  const tool::value &from = ctx.from, &to = ctx.to;
  using tv = tool::value;
  if (either_is(from, to, tv::t_length)) {
    ctx.current = transition_length(v, e, from, to, p);
  } else if (either_is(from, to, tv::t_color)) {
    ctx.current = transition_color(from, to, p);
  } else if (shadow_def* current = shadow_def::from_value(ctx.current)) {
    shadow_def::interpolate(current, v, e, shadow_def::from_value(from), shadow_def::from_value(to), p);
  } else if (ctx.current.type() == tv::t_resource && dynamic_cast<gool::morphing_image*>(ctx.current.get_resource())) {
    static_cast<gool::morphing_image*>(ctx.current.get_resource())->progress = p;
  } else if (either_is(from, to, tv::t_int) || either_is(from, to, tv::t_enum)) {
    ctx.current = (!to.is_undefined() && p > 0) || from.is_undefined() ? to : from;
  } else if (either_is(from, to, tv::t_string)) {
    ctx.current = p == 0 ? from : to;
  } else {
    double a = from.get_double(0), b = to.get_double(0);
    ctx.current = tv::make_float(a + (b - a) * p);
  }
}

}  // namespace

css_std_property_animator::css_std_property_animator(const style* old_style, const style* new_style)
    : from_style(const_cast<style*>(old_style)), to_style(const_cast<style*>(new_style)) {}

void css_std_property_animator::setup_property(const transition_item& item, const style& old_style, const style& new_style) {
  const transition_ids& ids = transition_ids::get();
  int64_t index = contexts.get_index_value(item.property_id, true);
  property_ctx& ctx = contexts.value_ref(size_t(index));
  ctx.property = item.property_id;
  ctx.duration = transition_time(item.forward_duration);
  ctx.delay = transition_time(item.forward_delay);
  ctx.easing = item.forward_easing;
  ctx.done = false;
  ctx.elapsed = 0;
  int32_t id = int32_t(item.property_id);
  if (id == ids.text_shadow || id == ids.box_shadow) {
    bool box = id == ids.box_shadow;
    tool::handle<shadow_def> a(transition_shadows(old_style, box)), b(transition_shadows(new_style, box));
    // Only box shadows fade in and out from nothing.
    if (box && !a && b) a = shadow_def::clone_transparent(b.ptr());
    if (box && a && !b) b = shadow_def::clone_transparent(a.ptr());
    ctx.done = !a || !b || !a->is_compatible(*b);
    if (ctx.done) return;
    ctx.from = shadow_def::to_value(a);
    ctx.to = shadow_def::to_value(b);
    ctx.current = shadow_def::to_value(shadow_def::clone_list(a.ptr()));
    return;
  }
  if (id == ids.background_image || id == ids.foreground_image) {
    bool background = id == ids.background_image;
    gool::image* a = transition_image(old_style, background);
    gool::image* b = transition_image(new_style, background);
    ctx.done = !a || !b || a == b;
    if (ctx.done) return;
    tool::handle<gool::morphing_image> morph(new gool::morphing_image(a, b, 0));
    (background ? background_morph : foreground_morph) = morph;
    ctx.from = tool::value::make_resource(a);
    ctx.to = tool::value::make_resource(b);
    ctx.current = tool::value::make_resource(morph.ptr());
    return;
  }
  ctx.from = get_style_property(old_style, item.property_id);
  ctx.to = get_style_property(new_style, item.property_id);
  if (id == ids.opacity) {
    if (ctx.from.is_undefined()) ctx.from = tool::value::make_float(1.0);
    if (ctx.to.is_undefined()) ctx.to = tool::value::make_float(1.0);
  }
  ctx.current = ctx.from;
  ctx.done = ctx.from.equals(ctx.to);
}

uint32_t css_std_property_animator::start(view* v, element* e, const style* new_style, const style* old_style) {
  current_time = v ? v->get_tick_count() : 0;
  if (!start_time) start_time = current_time;
  if (!new_style || !old_style || !new_style->transition) return 0;
  definition = new_style->transition;
  size_t items = definition->entries.size();
  for (size_t i = 0; i < items; ++i) setup_property(definition->entries.value_ref(i), *old_style, *new_style);
  return items ? step(v, e, current_time) : 0;
}

void css_std_property_animator::step_property(view* v, element* e, property_ctx& ctx, int32_t t) {
  ctx.elapsed = t;
  float p = 0;
  if (t >= ctx.delay + ctx.duration) {
    p = 1;
    ctx.elapsed = ctx.delay + ctx.duration;
    ctx.done = true;
  } else if (t > ctx.delay) {
    p = ctx.easing.at(float(t - ctx.delay) / float(ctx.duration));
  }
  if (ctx.done && !(ctx.current.type() == tool::value::t_resource)) {
    ctx.current = ctx.to;
    return;
  }
  if (transition_ids::get().is_discrete(ctx.property)) {
    ctx.current = p > 0.5f ? ctx.to : ctx.from;
    return;
  }
  transition_blend(v, e, ctx, ctx.done ? 1.0f : p);
}

style* css_std_property_animator::animated_style(element* e) {
  if (animated_copy_ && e->used_style.ptr() == animated_copy_.ptr()) return animated_copy_.ptr();
  animated_copy_ = new style();
  const style* base = e->computed_style ? e->computed_style.ptr() : to_style.ptr();
  if (base) style::assign(*animated_copy_, *base);
  e->used_style = animated_copy_;
  return animated_copy_.ptr();
}

uint32_t css_std_property_animator::step(view* v, element* e, uint32_t now) {
  current_time = now;
  int32_t t = int32_t(now - start_time);
  size_t running = 0;
  for (size_t i = contexts.size(); i-- > 0;) {
    property_ctx& ctx = contexts.value_ref(i);
    step_property(v, e, ctx, t);
    if (!ctx.done) ++running;
  }
  style* used = animated_style(e);
  if (e->animations) {
    tool::handle<style> snapshot(new style());
    style::assign(*snapshot, *used);
    e->animations->apply_to_style(v, e, used);
    int kind = style::change_kind(snapshot.ptr(), used);
    max_change_kind = std::max(max_change_kind, kind);
    if (v) {
      if (kind)
        v->request_update(e, kind);
      else
        v->refresh_element(e, gool::rect());
    }
  }
  uint32_t result = running && !finished ? 16 : 0;
  if (!running) finished = true;
  return result;
}

void css_std_property_animator::stop(view* v, element* e) {
  if (v && max_change_kind) v->request_update(e, max_change_kind);
}

bool css_std_property_animator::apply_to_style(view* v, element* e, style* s) {
  const transition_ids& ids = transition_ids::get();
  for (size_t i = contexts.size(); i-- > 0;) {
    property_ctx& ctx = contexts.value_ref(i);
    int32_t id = int32_t(ctx.property);
    if (id == ids.text_shadow || id == ids.box_shadow) {
      if (shadow_def* current = shadow_def::from_value(ctx.current))
        shadow_def::assign(id == ids.box_shadow ? s->box_shadow : s->text_shadow, current);
    } else if (id != ids.background_image && id != ids.foreground_image && !ctx.current.is_undefined()) {
      set_style_property(nullptr, *s, ctx.property, tool::slice<tool::value>(&ctx.current, 1), nullptr);
    }
  }
  if (next) next->apply_to_style(v, e, s);
  return true;
}

gool::image* css_std_property_animator::get_foreground_image() {
  return foreground_morph ? foreground_morph.ptr() : nullptr;
}

gool::image* css_std_property_animator::get_background_image() {
  return background_morph ? background_morph.ptr() : nullptr;
}

bool transition_def::differs(const style& old_style, const style& new_style) const {
  const transition_ids& ids = transition_ids::get();
  for (size_t i = 0; i < entries.size(); ++i) {
    uint32_t id = entries.key_at(int64_t(i));
    if (int32_t(id) == ids.display || int32_t(id) == ids.visibility) continue;
    if (!get_style_property(old_style, id).equals(get_style_property(new_style, id))) return true;
  }
  return false;
}

}  // namespace html
