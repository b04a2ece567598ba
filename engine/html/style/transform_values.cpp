// Transform calls into transform objects. A call's single space-separated argument is unpacked
// into a local list, since the declared value belongs to a rule shared by every element (and
// every thread) it matches.
#include "html/style/transform_values.h"

#include "html/css/length.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

// Builds a list of transform objects from declared function calls. parse_transform_value walks the
// items, transform_of_call flattens the arguments and picks a maker by name, and the maker checks
// the argument count and fills a new object. A null handle from a maker means refusal and travels
// back up, where it discards the whole list.
bool transform_length(length& out, const tool::value& v) { return out.from_value(v, length::mode_number); }

tool::handle<transform_t> transform_translate(tool::slice<tool::value> args) {
  if (args.length < 1 || args.length > 2) return nullptr;
  tool::handle<x_translation> t(new x_translation());
  if (!transform_length(t->x, args[0])) return nullptr;
  if (args.length == 2 && !transform_length(t->y, args[1])) return nullptr;
  return t.ptr();
}

// Takes plain numbers, so a factor carrying a unit is refused. One factor serves both axes.
tool::handle<transform_t> transform_scale(tool::slice<tool::value> args) {
  if (args.length < 1 || args.length > 2) return nullptr;
  tool::handle<x_scaling> t(new x_scaling());
  if (!transform_number(t->sx, args[0])) return nullptr;
  if (args.length == 1) t->sy = t->sx;
  else if (!transform_number(t->sy, args[1])) return nullptr;
  return t.ptr();
}

// One argument is the angle alone and three add an origin; two are refused because an origin needs
// both coordinates. The angle itself cannot cause a refusal, since transform_angle turns unknown
// values into 0.
tool::handle<transform_t> transform_rotate(tool::slice<tool::value> args) {
  if (args.length != 1 && args.length != 3) return nullptr;
  tool::handle<x_rotation> t(new x_rotation());
  transform_angle(t->angle, args[0]);
  if (args.length == 3 && !(transform_length(t->origin_x, args[1]) && transform_length(t->origin_y, args[2]))) return nullptr;
  return t.ptr();
}

tool::handle<transform_t> transform_skew(tool::slice<tool::value> args) {
  if (args.length < 1 || args.length > 2) return nullptr;
  tool::handle<x_skew> t(new x_skew());
  transform_angle(t->ax, args[0]);
  if (args.length == 1) t->ay = t->ax;
  else transform_angle(t->ay, args[1]);
  return t.ptr();
}

tool::handle<transform_t> transform_matrix(tool::slice<tool::value> args) {
  if (args.length != 6) return nullptr;
  tool::handle<x_matrix> t(new x_matrix());
  // The pointers follow the argument order, so the fifth and sixth arguments land in dx and dy.
  // Reordering them would silently change what a matrix means.
  float* fields[] = {&t->values.m11, &t->values.m12, &t->values.m21, &t->values.m22, &t->values.dx, &t->values.dy};
  for (size_t i = 0; i < 6; ++i) *fields[i] = float(args[i].get_double(0));
  return t.ptr();
}

tool::handle<transform_t> transform_of_call(const tool::function_value& call) {
  tool::array<tool::value> args;
  for (const auto& item : call.items.items()) args.push(item.val);
  // A call such as translate(10px 20px) arrives with one array argument. Unpacking it gives the
  // maker two arguments, as the comma form does.
  if (args.length() == 1 && args[0].is_array()) {
    // This copy keeps the array at hand while args is emptied and refilled; looping over args[0]
    // itself would read an element that clear() has removed.
    tool::value packed = args[0];
    args.clear();
    for (const tool::value& v : packed.array_items()) args.push(v);
  }
  struct maker {
    const char16_t* name;
    tool::handle<transform_t> (*make)(tool::slice<tool::value>);
  };
  // Every maker has the same signature, so a new transform needs just a function and a row here.
  // Names must match exactly.
  constexpr maker makers[] = {{u"translate", transform_translate}, {u"scale", transform_scale}, {u"rotate", transform_rotate},
                              {u"skew", transform_skew},           {u"matrix", transform_matrix}};
  tool::wchars name = call.name.to_slice();
  for (const maker& m : makers)
    if (name == tool::wchars(m.name)) return m.make(args.to_slice());
  return nullptr;
}

}  // namespace

void parse_transform_value(tool::handle<transforms>& target, tool::slice<tool::value> items) {
  // Cleared up front, so every early return below leaves a refused value as null.
  target = nullptr;
  if (!items.length) return;
  if (items[0].type() == tool::value::t_null && items[0].units() == tool::value::null_none) {
    target = new transforms();
    return;
  }
  tool::handle<transforms> list;
  for (const tool::value& v : items) {
    // The first item that is not a call ends the list, and the calls before it are kept. If it is
    // the very first item, no list exists and target stays null.
    if (!v.is_function()) break;
    if (!list) list = new transforms();
    tool::handle<transform_t> t = transform_of_call(*v.get_function());
    // Drops the calls already collected, since target is assigned after the loop.
    if (!t) return;
    list->items.push(t);
  }
  target = list;
}

// On false, out is left as it was, so callers must supply their own fallback.
bool transform_number(float& out, const tool::value& v) {
  auto t = v.type();
  if (t != tool::value::t_int && t != tool::value::t_float && t != tool::value::t_int64) return false;
  out = float(v.get_double());
  return true;
}

// Converts plain numbers with pi/180: 90 becomes about 1.5708. Angle values are stored without
// conversion.
bool transform_angle(float& out, const tool::value& v) {
  if (v.type() == tool::value::t_angle) out = float(v.get_double());
  else if (!transform_number(out, v)) out = 0;
  else out = out * 0.0174533f;
  return true;
}

}  // namespace html
