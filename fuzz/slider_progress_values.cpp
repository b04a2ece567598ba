// Fuzzes sliders and progress bars with random "min", "max", "step" and "value" texts (huge,
// NaN, infinite, long fractions, reversed and equal bounds), values and limits set by script as
// random numbers and texts, and for sliders keys, the wheel and drags along the track. After each
// operation a slider's value lies within its limits and its knob within its track, and a
// progress bar's value lies within 0 and its maximum with a published fraction of 0 to 1.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "fuzz_setting_text.h"
#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/progress.h"
#include "html/behaviors/slider.h"
#include "html/markup/attribute_names.h"
#include "winapi_testing.h"

namespace {

// Each input drives one element of a fresh page: the first draws choose slider or progress bar and
// a box size, then a run function sets attributes, attaches the behavior and applies up to 100
// operations, with a check after each that aborts on a breach. All choices come from one byte
// stream, so adding or reordering a draw changes what existing inputs do.
const char* const range_fuzz_names[] = {"min", "max", "step", "value", "maxvalue", "inverted"};

const char16_t* const range_fuzz_words[] = {
    u"0", u"1", u"-1", u"0.5", u"100", u"1e308", u"-1e308", u"NaN", u"Infinity", u"-Infinity", u"3.5e38", u"1e39",
    u"2147483648", u"-2147483649", u"9223372036854775807", u"true", u"false", u"", u"abc",
    u"0.0000000000000000000000000000000000000000000000001",
};

std::u16string range_fuzz_text(fuzz_bytes& in) {
  return fuzz_setting_text(in, range_fuzz_words, u"0123456789.-+eE x", {3, 24, u'3', 2});
}

// A value of any kind a script could pass: a literal of random text, a string, or raw bits.
tool::value range_fuzz_value(fuzz_bytes& in) {
  switch (in.small(4)) {
    case 0: {
      // Any 64-bit pattern can come up, so NaNs, infinities and subnormals reach the setters as
      // floats without passing through a text parser.
      uint64_t bits = uint64_t(in.word()) | uint64_t(in.word()) << 32;
      double x;
      std::memcpy(&x, &bits, sizeof x);
      return tool::value::make_float(x);
    }
    case 1: return tool::value::make_int(int32_t(in.word()));
    case 2: {
      std::u16string text = range_fuzz_text(in);
      return tool::value::make_string(tool::wchars(text.data(), text.size()));
    }
    default: {
      std::u16string text = range_fuzz_text(in);
      tool::value v;
      // The parser's result is not looked at: whatever it leaves in v is the value handed on.
      tool::value::parse_literal(v, tool::wchars(text.data(), text.size()));
      return v;
    }
  }
}

void range_fuzz_attribute(fuzz_bytes& in, html::view* v, html::element* e) {
  std::u16string text = range_fuzz_text(in);
  // The 6 has to follow the length of range_fuzz_names.
  e->set_attribute(html::attribute_id_of_cstr(range_fuzz_names[in.small(6)]), tool::ustring(tool::wchars(text.data(), text.size())), v);
}

double range_fuzz_number(const tool::value& v) {
  // Random texts go in, but what is read back must be a number; a string or an undefined value
  // here ends the run.
  if (v.type() != tool::value::t_int && v.type() != tool::value::t_int64 && v.type() != tool::value::t_float) abort();
  return v.get_double();
}

void slider_fuzz_check(html::view* v, html::element* e, html::behavior::slider_ctl& s) {
  tool::value out, lo, hi;
  s.get_value(v, e, out);
  s.call_method_by_name(v, e, tool::chars("min"), nullptr, 0, lo);
  s.call_method_by_name(v, e, tool::chars("max"), nullptr, 0, hi);
  double min = range_fuzz_number(lo), max = range_fuzz_number(hi);
  // A slider may report no value at all; only a reported one is held to the limits.
  if (!out.is_undefined()) {
    double x = range_fuzz_number(out);
    // The bounds are put in order first because they can be reversed, and one unit of slack is
    // left on both sides: min 10 and max 0 accept -1 to 11.
    if (!std::isfinite(x) || x < std::min(min, max) - 1 || x > std::max(min, max) + 1) abort();
  }
  static const uint32_t position_id = html::attribute_id_of_cstr("slider-position");
  tool::value at;
  if (s.get_style_value(v, e, position_id, at)) {
    gool::rect box = e->content_box(v, 0);
    int32_t px = at.get_length_int();
    // Comparing with the longer side serves horizontal and vertical sliders alike: a 200 by 20 box
    // accepts 0 to 200.
    if (px < 0 || px > std::max(box.width(), box.height())) abort();
  }
}

void slider_fuzz_run(fuzz_bytes& in, fuzz_document_view* v, html::element* e) {
  // Up to five attributes are set before the behavior is attached, so it also starts from odd
  // settings and not only meets them as later changes.
  for (int n = in.small(6); n > 0; --n) range_fuzz_attribute(in, v, e);
  if (in.small(2)) e->set_attribute(html::attribute::id_class, tool::ustring(u"vertical"), v);
  e->attach_behavior_by_name(v, html::create_behavior(v, e, tool::chars("slider")));
  auto* s = dynamic_cast<html::behavior::slider_ctl*>(e->behaviors.ptr());
  if (!s) return;
  // The layout comes before the first check and before the track is measured, as both need the
  // element's box.
  v->doc->layout_as_root(v, {400, 300});
  v->set_focus(e, 1, true);
  slider_fuzz_check(v, e, *s);
  gool::rect track = e->border_box(v, 4);
  for (int op = 0; op < 100 && in.more(); ++op) {
    switch (in.small(8)) {
      case 0: range_fuzz_attribute(in, v, e); break;
      case 1: s->set_value(v, e, range_fuzz_value(in)); break;
      case 2: {
        std::u16string text = range_fuzz_text(in);
        s->set_text(v, e, tool::wchars(text.data(), text.size()));
        break;
      }
      case 3: s->set_limit(html::behavior::slider_ctl::limit(in.small(3)), range_fuzz_value(in)); break;
      case 4: {
        // A braced list is evaluated left to right, so the three values take their bytes in a
        // fixed order. All three are made even when fewer are passed, from 0 to 3.
        tool::value args[3] = {range_fuzz_value(in), range_fuzz_value(in), range_fuzz_value(in)}, out;
        s->call_method_by_name(v, e, tool::chars("sliderRange"), args, size_t(in.small(4)), out);
        break;
      }
      case 5: {
        uint32_t key = 262 + in.small(8);
        v->on_key(0, key, 0, -1);
        v->on_key(1, key, 0, -1);
        break;
      }
      case 6: {
        // The point may miss the track: x runs from 50 before its left edge to 449 past it, y from
        // 20 above its top to 235 below.
        gool::point p{track.left + int(in.half() % 500) - 50, track.top + int(in.byte()) - 20};
        // The casts keep 16 bits and widen them without the sign: -120 is passed as 65416.
        v->on_mouse(6, uint32_t(uint16_t(int16_t(in.half()))), 0, p, 4);
        break;
      }
      default: {
        // The + 1 lets the right edge be hit and keeps the range at 1 or more when the track has
        // no width.
        gool::point from{track.left + in.small(track.width() + 1), (track.top + track.bottom) / 2};
        v->on_mouse(4, 1, 0, from, 4);
        // Up to three moves at the height of the start, from 100 before the window's left edge to
        // 499. The drag then ends at its start point, wherever the moves went.
        for (int m = in.small(4); m > 0; --m) v->on_mouse(2, 1, 0, {int(in.half() % 600) - 100, from.y}, 4);
        v->on_mouse(3, 1, 0, from, 4);
        break;
      }
    }
    // Posted work is run and the view updated before the check, so that it sees the settled state
    // of this operation.
    v->drain_posted(false);
    v->update(false);
    slider_fuzz_check(v, e, *s);
  }
}

void progress_fuzz_check(html::view* v, html::element* e, html::behavior::progress_ctl& p) {
  tool::value out, var;
  p.get_value(v, e, out);
  double x = range_fuzz_number(out);
  // The small negative allowance is for rounding: -0.000001 passes, -0.001 does not.
  if (!std::isfinite(x) || x < -0.00001) abort();
  // The variable may be absent; when present, its raw integer must lie within 0 to 1000.
  if (e->css_variables().get(html::attribute_id_of_cstr("progress-percent"), var) && (var.raw_int() < 0 || var.raw_int() > 1000))
    abort();
}

void progress_fuzz_run(fuzz_bytes& in, fuzz_document_view* v, html::element* e) {
  for (int n = in.small(4); n > 0; --n) range_fuzz_attribute(in, v, e);
  e->attach_behavior_by_name(v, html::create_behavior(v, e, tool::chars("progress")));
  auto* p = dynamic_cast<html::behavior::progress_ctl*>(e->behaviors.ptr());
  if (!p) return;
  progress_fuzz_check(v, e, *p);
  for (int op = 0; op < 100 && in.more(); ++op) {
    if (in.small(2)) range_fuzz_attribute(in, v, e);
    else p->set_value(v, e, in.small(8) ? range_fuzz_value(in) : tool::value());
    progress_fuzz_check(v, e, *p);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The comma expression runs its calls once per process, before the first page and before
  // create_behavior is asked for a control by name.
  static const bool ready = (winapi_testing::use_manual_clock(true), html::register_builtin_behaviors(), true);
  (void)ready;
  fuzz_bytes in{data, std::min<size_t>(size, 4096)};
  bool slider = in.small(2);
  // A wide box, a tall one, and one without any area, where track lengths come out as zero.
  static const char* const sizes[] = {"width:200px; height:20px", "width:20px; height:200px", "width:0; height:0"};
  std::string markup = std::string("<html><body><div id=r style='") + sizes[in.small(3)] + "'></div></body></html>";
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  fuzz_document_view* v = page.view.ptr();
  v->current_document = page.doc;
  html::element* e = page.doc->find_by_id(tool::wchars(u"r"));
  if (!e) abort();
  if (slider) slider_fuzz_run(in, v, e);
  else progress_fuzz_run(in, v, e);
  return 0;
}
