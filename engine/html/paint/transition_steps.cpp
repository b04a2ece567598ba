// The per-property rules transitions and keyframe animations share: start and end values from
// two styles, the value at a time (lengths, colours, gradients, shadow lists and transform
// lists blend; integers, enumerations and strings jump; other numbers blend as floats), and
// writing the values into the element's animated used style.
#include <algorithm>

#include "html/css/gradient.h"
#include "html/css/pixels.h"
#include "html/css/shadow_def.h"
#include "html/dom/edit_count.h"
#include "html/dom/element.h"
#include "html/markup/css_property_names.h"
#include "html/paint/css_transition.h"
#include "html/paint/transition_ids.h"
#include "html/style/style.h"
#include "html/style/style_property.h"
#include "html/view/update_queue.h"
#include "html/view/view.h"

namespace html {

// Carries one animated property from two styles to the screen. setup_values reads the start and
// end into a context and makes a separate current value, step_property moves that value to a time,
// and apply_contexts writes it into a style. show_animated_style does the writing on the element's
// own copy of its style and asks the view for the update that measure_change worked out
// beforehand. Transform lists travel in their own three handles, other kinds as values. Setup has
// to come first, because shadows, gradients and transforms are blended in place inside the object
// it cloned.
const transition_ids& transition_ids::get() {
  // The initialisers match the fields by position, so adding or moving a field in the struct needs
  // the same change in this list.
  static const transition_ids ids{
      css_property_id_scan("display"),          css_property_id_scan("visibility"),
      css_property_id_scan("position"),         css_property_id_scan("opacity"),
      css_property_id_scan("text-shadow"),      css_property_id_scan("box-shadow"),
      css_property_id_scan("background-image"), css_property_id_scan("foreground-image"),
      css_property_id_scan("transform"),        css_property_id_scan("background-gradient"),
      css_property_id_scan("foreground-gradient"), css_property_id_scan("left"),
      css_property_id_scan("top"),              css_property_id_scan("width"),
      css_property_id_scan("height"),           css_property_id_scan("min-width"),
      css_property_id_scan("max-width"),        css_property_id_scan("min-height"),
      css_property_id_scan("max-height"),       css_property_id_scan("background-image-frame"),
      css_property_id_scan("foreground-image-frame")};
  return ids;
}

namespace {

// The shared none() list becomes null here, so callers have a single test for "no shadow".
shadow_def* steps_shadows(const style& s, bool box) {
  shadow_def* list = box ? s.box_shadow.ptr() : s.text_shadow.ptr();
  return list == shadow_def::none() ? nullptr : list;
}

gradient* steps_gradient(const style& s, bool background) {
  gradient* g = background ? s.background_gradient.ptr() : s.foreground_gradient.ptr();
  return g && g->kind() != gradient::kind_none ? g : nullptr;
}

// "none" is an empty list: no list to blend.
transforms* steps_transforms(const style& s) { return s.transforms && !s.transforms->items.is_empty() ? s.transforms.ptr() : nullptr; }

// Both cases lack a number to blend, and steps_plain_value replaces them with a fallback.
bool steps_is_auto_or_unset(const length& l) { return l.is_undefined() || l.is_keyword(length::kw_auto); }

// The start or end value of a plain property: left and top in dips from 0, the min and max
// sizes falling back to the size, an undefined opacity as 1.
tool::value steps_plain_value(view* v, element* e, uint32_t id, const style& s) {
  const transition_ids& ids = transition_ids::get();
  tool::value value = get_style_property(s, id);
  int32_t pid = int32_t(id);
  if (pid == ids.left || pid == ids.top) {
    length l;
    l.from_value(value, length::mode_pixels);
    // An automatic offset counts as 0, so a move from auto to 20dip runs from 0 to 20.
    if (steps_is_auto_or_unset(l)) return length(0, length::dip).to_value();
    dips d(v, e);
    d.value = l;
    // Both sides leave here in dips whatever unit they were written in, so steps_length finds
    // equal units and needs no conversion.
    return length::from_number(pid == ids.top ? d.height() : d.width(), length::dip).to_value();
  }
  if (pid == ids.min_height || pid == ids.max_height || pid == ids.min_width || pid == ids.max_width) {
    length l;
    l.from_value(value, length::mode_pixels);
    if (!steps_is_auto_or_unset(l)) return value;
    // The size comes from the same style as the missing limit. If that size is auto too, there is
    // still nothing to blend and steps_length jumps.
    return get_style_property(s, uint32_t(pid == ids.min_height || pid == ids.max_height ? ids.height : ids.width));
  }
  if (pid == ids.opacity && value.is_undefined()) return tool::value::make_float(1.0);
  return value;
}

// Units that blend directly once both sides share one.
bool steps_unit_blends(int32_t unit) {
  // The two range tests depend on the order of the unit constants in length; a unit inserted
  // between px and dip or between vw and ch would count as blendable.
  return unit == length::em || unit == length::percent || unit == length::flex || (unit >= length::px && unit <= length::dip) ||
         (unit >= length::vw && unit <= length::ch);
}

// Resolves a length to whole device pixels along one axis. The element's current size serves as
// the reference when there is an element; without one the references keep their defaults.
length steps_to_device(view* v, element* e, const length& l, bool vertical) {
  pixels p(v, e);
  p.value = l;
  if (e) p.reference_width = e->get_size().width, p.reference_height = e->get_size().height;
  return length::make_ppx(int(vertical ? p.height() : p.width()));
}

tool::value steps_length(view* v, element* e, uint32_t id, const tool::value& from, const tool::value& to, float p) {
  length a, b;
  a.from_value(from, length::mode_pixels);
  b.from_value(to, length::mode_pixels);
  if (a.unit() != b.unit()) {
    // A flexible length has no fixed pixel size, so the side that is not flex is replaced by 0
    // flex: going from 100px to 1 flex grows from 0 flex, not from 100px.
    if (a.unit() == length::flex || b.unit() == length::flex) {
      (a.unit() == length::flex ? b : a) = length(0, length::flex);
    } else if (steps_unit_blends(a.unit()) && steps_unit_blends(b.unit())) {
      // Keywords and expressions have no pixels to meet in; they jump below.
      bool vertical = int32_t(id) == transition_ids::get().height;
      a = steps_to_device(v, e, a, vertical);
      b = steps_to_device(v, e, b, vertical);
    }
  }
  // Sides that still share no blendable unit hold the start value until p is practically 1, then
  // switch to the end.
  if (!steps_unit_blends(a.unit()) || a.unit() != b.unit()) return p >= 0.99999f ? to : from;
  // The blend runs on the stored integers: 1000 to 3000 at 0.25 gives 1500. Doubles keep the
  // difference from overflowing, and the clamp keeps the cast valid when an easing overshoots past
  // 1.
  double blended = double(a.stored()) + (double(b.stored()) - double(a.stored())) * p;
  return length(int32_t(std::clamp(blended, double(INT32_MIN), double(INT32_MAX))), a.unit()).to_value();
}

tool::value steps_color(const tool::value& from, const tool::value& to, float p) {
  // A side that is not a colour enters as unset. If the result is unset as well, an undefined
  // value is returned, which apply_contexts does not write.
  gool::color_ref a = from.type() == tool::value::t_color ? from.bits() : gool::color_unset;
  gool::color_ref b = to.type() == tool::value::t_color ? to.bits() : gool::color_unset;
  gool::color_ref c = interpolate_color_words(a, b, p);
  return c == gool::color_unset ? tool::value() : tool::value::make_color(c);
}

bool steps_either_is(const tool::value& a, const tool::value& b, uint32_t type) { return a.type() == type || b.type() == type; }

// Gives null both for values that are not resources and for resources of another class, so callers
// use it as a test of kind.
template <class T>
T* steps_resource(const tool::value& v) {
  return v.type() == tool::value::t_resource ? dynamic_cast<T*>(v.get_resource()) : nullptr;
}

// The three values all gradients of one kind: current blends between the other two.
template <class G>
bool steps_blend_gradients(view* v, element* e, css_std_property_animator::property_ctx& ctx, float p) {
  G* from = steps_resource<G>(ctx.from);
  G* to = steps_resource<G>(ctx.to);
  G* current = steps_resource<G>(ctx.current);
  if (!from || !to || !current) return false;
  // Writes into current and only reads the other two, which is why setup_values clones the start
  // gradient.
  current->interpolate(v, e, *from, *to, p);
  return true;
}

// The value between from and to at p, by the kinds of the two.
void steps_blend(view* v, element* e, css_std_property_animator::property_ctx& ctx, float p) {
  const tool::value &from = ctx.from, &to = ctx.to;
  using tv = tool::value;
  // The first matching kind wins, and for lengths, colours, integers, enumerations and strings one
  // side is enough, so an undefined side follows the kind of the other. The gradient branch has an
  // empty body because its condition already does the blending.
  if (steps_either_is(from, to, tv::t_length)) {
    ctx.current = steps_length(v, e, ctx.property, from, to, p);
  } else if (steps_either_is(from, to, tv::t_color)) {
    ctx.current = steps_color(from, to, p);
  } else if (steps_blend_gradients<linear_gradient>(v, e, ctx, p) || steps_blend_gradients<radial_gradient>(v, e, ctx, p)) {
  } else if (shadow_def* current = shadow_def::from_value(ctx.current)) {
    shadow_def::interpolate(current, v, e, shadow_def::from_value(from), shadow_def::from_value(to), p);
  } else if (auto* morph = steps_resource<gool::morphing_image>(ctx.current)) {
    morph->progress = p;
  } else if (steps_either_is(from, to, tv::t_int) || steps_either_is(from, to, tv::t_enum)) {
    // Switches to the end as soon as p is above 0, or at once when there is no start. An undefined
    // end keeps the start showing until step_property finishes the context.
    ctx.current = (!to.is_undefined() && p > 0) || from.is_undefined() ? to : from;
  } else if (steps_either_is(from, to, tv::t_string)) {
    ctx.current = p == 0 ? from : to;
  } else {
    double a = from.get_double(0), b = to.get_double(0);
    ctx.current = tv::make_float(a + (b - a) * p);
  }
}

}  // namespace

void css_std_property_animator::setup_values(view* v, element* e, property_ctx& ctx, const style& from, const style& to,
                                             bool fade_shadows) {
  const transition_ids& ids = transition_ids::get();
  uint32_t id = ctx.property;
  // Clears what an earlier setup left, so a context can be set up again. The timing fields are not
  // touched. Coming out with done set means there is nothing to animate between the two styles.
  ctx.from_transforms = ctx.to_transforms = ctx.current_transforms = nullptr;
  ctx.from = ctx.to = ctx.current = tool::value();
  ctx.done = false;
  if (ids.is_shadow(id)) {
    bool box = int32_t(id) == ids.box_shadow;
    tool::handle<shadow_def> a(steps_shadows(from, box)), b(steps_shadows(to, box));
    // With fade_shadows, a box shadow present on one side only gets a transparent copy of itself
    // on the other, so it fades in or out. Without it, or for text shadows, a missing side ends
    // the context below.
    if (fade_shadows && box && !a && b) a = shadow_def::clone_transparent(b.ptr());
    if (fade_shadows && box && a && !b) b = shadow_def::clone_transparent(a.ptr());
    ctx.done = !a || !b || !a->is_compatible(*b);
    if (ctx.done) return;
    ctx.from = shadow_def::to_value(a);
    ctx.to = shadow_def::to_value(b);
    // A separate list, because steps_blend overwrites current at each step while the start must
    // stay as it was.
    ctx.current = shadow_def::to_value(shadow_def::clone_list(a.ptr()));
    return;
  }
  if (int32_t(id) == ids.transform) {
    tool::handle<transforms> a(steps_transforms(from)), b(steps_transforms(to));
    // Two missing lists, or two lists of different shapes, have no item pairs to blend.
    if ((!a && !b) || (a && b && !a->same_shape(*b))) {
      ctx.done = true;
      return;
    }
    // A missing side becomes the neutral form of the other, which gives the item by item blend in
    // step_property a partner for each item.
    if (!a) a = b->neutral();
    if (!b) b = a->neutral();
    ctx.done = a->equals(b.ptr());
    if (ctx.done) return;
    ctx.from_transforms = a;
    ctx.to_transforms = b;
    ctx.current_transforms = a->clone();
    return;
  }
  if (ids.is_gradient(id)) {
    bool background = int32_t(id) == ids.background_gradient;
    gradient* a = steps_gradient(from, background);
    gradient* b = steps_gradient(to, background);
    // Only two gradients of one kind and shape that differ in their values are worth blending.
    ctx.done = !a || !b || a->kind() != b->kind() || !a->same_shape(*b) || a->equals(*b);
    if (ctx.done) return;
    ctx.from = tool::value::make_resource(a);
    ctx.to = tool::value::make_resource(b);
    ctx.current = tool::value::make_resource(a->clone().ptr());
    return;
  }
  ctx.from = steps_plain_value(v, e, id, from);
  ctx.to = steps_plain_value(v, e, id, to);
  // Starting from the start value means that applying the context before its first step shows no
  // jump.
  ctx.current = ctx.from;
  ctx.done = ctx.from.equals(ctx.to);
}

// Finds where a running context would have to go for a new target style, without changing the
// context. False means the value now showing cannot blend into that target. Transforms come back
// in out_transforms, other kinds in out.
bool css_std_property_animator::end_value(view* v, element* e, property_ctx& ctx, const style& to, tool::value& out,
                                          tool::handle<transforms>& out_transforms) {
  const transition_ids& ids = transition_ids::get();
  uint32_t id = ctx.property;
  if (ids.is_shadow(id)) {
    shadow_def* b = steps_shadows(to, int32_t(id) == ids.box_shadow);
    shadow_def* current = shadow_def::from_value(ctx.current);
    if (!b || !current || !current->is_compatible(*b)) return false;
    out = shadow_def::to_value(b);
    return true;
  }
  if (int32_t(id) == ids.transform) {
    tool::handle<transforms> b(steps_transforms(to));
    // A target without transforms is neutral in the shape now running, as in setup_values. The
    // context must hold its transform lists here, since the shape test reads them too.
    if (!b) b = ctx.current_transforms->neutral();
    if (!b->same_shape(*ctx.current_transforms)) return false;
    out_transforms = b;
    return true;
  }
  if (ids.is_gradient(id)) {
    gradient* b = steps_gradient(to, int32_t(id) == ids.background_gradient);
    auto* current = steps_resource<gradient>(ctx.current);
    if (!b || !current || b->kind() != current->kind() || !b->same_shape(*current)) return false;
    out = tool::value::make_resource(b);
    return true;
  }
  // Plain values are never refused: steps_blend falls back to a jump when two of them do not mix.
  out = steps_plain_value(v, e, id, to);
  return true;
}

bool css_std_property_animator::step_property(view* v, element* e, property_ctx& ctx, int32_t t) {
  bool was_done = ctx.done;
  // Read before elapsed is overwritten. A step at time 0 leaves elapsed at 0, so the step after it
  // counts as first too.
  bool first = ctx.elapsed == 0;
  ctx.elapsed = t;
  float p = 0;
  if (t >= ctx.delay + ctx.duration) {
    p = 1;
    ctx.elapsed = ctx.delay + ctx.duration;
    ctx.done = true;
  } else if (t > ctx.delay) {
    // With a delay of 100 and a duration of 400, time 200 gives easing.at(0.25) and time 500 takes
    // the branch above. A zero duration also ends there, so this never divides by zero.
    p = ctx.easing.at(float(t - ctx.delay) / float(ctx.duration));
  }
  // Done contexts hold their end value; others show their start value on their first step,
  // then move once past their delay, up to the step that ends them.
  bool moved = !was_done && (first || ctx.done || t > ctx.delay);
  const transition_ids& ids = transition_ids::get();
  if (ctx.current_transforms) {
    for (int64_t i = 0; i < int64_t(ctx.current_transforms->items.length()); ++i)
      ctx.current_transforms->items[size_t(i)]->interpolate(v, e, *ctx.from_transforms->at(i), *ctx.to_transforms->at(i), p);
    // moved was settled above, so finishing here still lets the caller write this last step.
    if (ctx.current_transforms->equals(ctx.to_transforms.ptr())) ctx.done = true;
    return moved;
  }
  // A cross-fade stays the image shown until the end.
  if (ctx.done && !steps_resource<gool::morphing_image>(ctx.current)) {
    // Takes the end value itself instead of a blend at 1, which also brings in an undefined end
    // that steps_blend would hold back.
    ctx.current = ctx.to;
  } else if (ids.is_frame(ctx.property) && ctx.from.type() == tool::value::t_int && ctx.to.type() == tool::value::t_int) {
    int64_t a = ctx.from.get_int(), b = ctx.to.get_int();
    // Frame numbers count through the integers between, which steps_blend would skip: 0 to 10 at
    // 0.37 shows frame 3. The 64-bit difference cannot overflow.
    ctx.current = tool::value::make_int(int(a + int64_t(double(b - a) * p)));
  } else if (ids.is_discrete(ctx.property)) {
    // Exactly half way still shows the start.
    ctx.current = p > 0.5f ? ctx.to : ctx.from;
  } else {
    steps_blend(v, e, ctx, p);
  }
  return moved;
}

void css_std_property_animator::apply_contexts(context_table& contexts, style* s, value_slot slot) {
  // Values written into a style that an element may be showing.
  note_content_changed();
  const transition_ids& ids = transition_ids::get();
  // Runs from the last context to the first, so where two of them touch the same field the earlier
  // one has the final word.
  for (size_t i = contexts.size(); i-- > 0;) {
    property_ctx& ctx = contexts.value_ref(i);
    const tool::value& value = slot == slot_from ? ctx.from : slot == slot_to ? ctx.to : ctx.current;
    const tool::handle<transforms>& list =
        slot == slot_from ? ctx.from_transforms : slot == slot_to ? ctx.to_transforms : ctx.current_transforms;
    // Lists blended in place are copied, so that the change from the last step shows.
    if (list) {
      s->transforms = list->clone();
    } else if (ids.is_shadow(ctx.property)) {
      // The style gets its own copy, as with transforms, since later steps change the context's
      // list in place. A context that setup ended early has no list and leaves the style's shadows
      // alone.
      if (shadow_def* shadows = shadow_def::from_value(value))
        shadow_def::assign(int32_t(ctx.property) == ids.box_shadow ? s->box_shadow : s->text_shadow,
                           shadow_def::clone_list(shadows).ptr());
    } else if (!ids.is_image(ctx.property) && !value.is_undefined()) {
      // Images and undefined values never get here, so the style keeps what it had for them.
      set_style_property(nullptr, *s, ctx.property, tool::slice<tool::value>(&value, 1), nullptr);
    }
  }
}

css_std_property_animator::change_measure css_std_property_animator::measure_change(context_table& contexts,
                                                                                     const style& base) {
  tool::handle<style> start(new style()), end(new style());
  style::assign(*start, base);
  apply_contexts(contexts, start.ptr(), slot_from);
  // The end style is built on the start style, so a property whose end value is not written counts
  // as unchanged.
  style::assign(*end, *start);
  apply_contexts(contexts, end.ptr(), slot_to);
  return change_measure::between(*start, *end);
}

css_std_property_animator::change_measure css_std_property_animator::change_measure::between(const style& from,
                                                                                              const style& to) {
  // The second member tells whether the character or paragraph part differs; show_animated_style
  // uses it to decide whether the children need restyling.
  return {style::change_kind(&from, &to), !from.char_style::equals(to) || !from.para_style::equals(to)};
}

// Returns the kind of update the step called for, 0 when nothing was written. The measure covers
// the whole way from start to end, so each moving step asks for the same kind.
int css_std_property_animator::show_animated_style(view* v, element* e, context_table& contexts,
                                                   const change_measure& change, bool moved) {
  style* used = e->used_style.ptr();
  // A used style without the mark is not the animator's to write into, so the first step replaces
  // it with a copy; later steps find the mark and write in place.
  bool fresh = !used->animator_copy;
  if (fresh) {
    tool::handle<style> copy(new style());
    if (!e->computed_style->is_placeholder()) style::assign(*copy, *e->computed_style);
    copy->animator_copy = 1;
    // This can release the style that used points to, so used must not be read after it in this
    // branch.
    e->used_style = copy;
    note_content_changed();
    // The copy holds computed values only, so the element's animations put theirs back; contexts
    // is applied directly only when the copy already existed.
    if (e->animations) e->animations->apply_to_style(v, e, copy.ptr());
  } else if (moved) {
    apply_contexts(contexts, used);
  }
  int kind = fresh || moved ? change.kind : 0;
  if (!v) return kind;
  // The values are in the used style already: a repaint needs no restyle of the element.
  if (kind > update_queue::repaint)
    v->request_update(e, kind);
  else
    v->refresh_element_area(e, gool::rect());
  if (kind && change.inherited) e->restyle_displayed_children(v);
  return kind;
}

}  // namespace html
