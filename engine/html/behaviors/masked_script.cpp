// The masked edit's script class "masked" and its named methods: the groups read and set one by
// one or as a whole, the mask in array form, the selected group and the clipboard.
#include "api/named_passport.h"
#include "html/behaviors/masked_edit.h"
#include "html/dom/element.h"
#include "html/view/view.h"
#include "xdomjs/runtime/object_proxy.h"

namespace html::behavior {

namespace {

// Gives script two ways into the control: the method and property tables published by
// get_passport, and call_method_by_name, which matches names itself. Both end in the same
// operations of the control, such as select_group and assign_mask, and both read a non-numeric
// group number as "everything" when selecting. The table members reach the control by casting the
// asset down through ctl, so they must only be given assets that are masked_edit_ctl objects.
// Members that select or set a group need a view and report false without one, while reading works
// without it.
masked_edit_ctl& masked_of(trovex::om::iasset* a) { return *static_cast<masked_edit_ctl*>(static_cast<ctl*>(a)); }

// Null when the control has no element, so callers must check before using it.
view* masked_view(masked_edit_ctl& c) { return c.control_element() ? c.control_element()->get_document_view() : nullptr; }

// Strings and booleans do not count as numbers, so callers fall back to their default for them.
bool is_index_number(const tool::value& v) {
  return v.type() == tool::value::t_int || v.type() == tool::value::t_int64 || v.type() == tool::value::t_float;
}

// An index that is no number means the current group; null when it names none.
mask_group* group_at(masked_edit_ctl& c, uintptr_t argc, const tool::value* argv) {
  double n = argc > 0 && is_index_number(argv[0]) ? argv[0].get_double() : double(c.current_group());
  // Written as a negated range test so that NaN, which fails both comparisons, also gives null.
  // The cast then drops the fraction: 1.9 names group 1, while -0.5 is refused. A current group of
  // -1 gives null as well.
  if (!(n >= 0 && n < double(c.groups().length()))) return nullptr;
  return &c.groups()[size_t(n)];
}

// Selects the group (everything for -1) when the control is shown; false without a view.
bool select_shown(masked_edit_ctl& c, int64_t n) {
  view* v = masked_view(c);
  if (!v) return false;
  // A number outside the range is checked before the narrowing cast and leaves the selection
  // alone, yet the call still reports true because the control is shown.
  if (n >= -1 && n <= INT32_MAX) c.select_group(v, int32_t(n));
  v->request_update(c.control_element(), 2);
  return true;
}

bool masked_select_all_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  *out = tool::value::make_bool(select_shown(masked_of(a), -1));
  return true;
}

bool select_group_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  // Without a numeric argument this selects everything, unlike group_at, which falls back to the
  // current group.
  int64_t n = argc > 0 && is_index_number(argv[0]) ? argv[0].get_int() : -1;
  *out = tool::value::make_bool(select_shown(masked_of(a), n));
  return true;
}

bool set_group_value_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  masked_edit_ctl& c = masked_of(a);
  mask_group* g = group_at(c, argc, argv);
  view* v = masked_view(c);
  // A missing second argument reaches the group as an empty value. The result is true only if the
  // group exists, there is a view and the group took the value.
  bool done = g && v && g->set_value(v, c.control_element(), argc > 1 ? argv[1] : tool::value());
  if (done) v->request_update(c.control_element(), 2);
  *out = tool::value::make_bool(done);
  return true;
}

bool get_group_value_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  // With no such group the script gets an empty value and not an error.
  mask_group* g = group_at(masked_of(a), argc, argv);
  *out = g ? g->get_value() : tool::value();
  return true;
}

bool group_type_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  // Indexed by the group's kind, so the order must follow the values of that enumeration, and a
  // new kind needs an entry here.
  static const char16_t* const names[] = {u"", u"_", u"@", u"#", u"0", u"|"};
  mask_group* g = group_at(masked_of(a), argc, argv);
  *out = g ? tool::value::make_string(names[g->kind]) : tool::value();
  return true;
}

bool groups_count_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_int(int32_t(masked_of(a).groups().length()));
  return true;
}

// Negative while no single group is selected.
bool current_group_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_int(masked_of(a).current_group());
  return true;
}

bool set_current_group_member(trovex::om::iasset* a, tool::value* v) {
  return select_shown(masked_of(a), is_index_number(*v) ? v->get_int() : -1);
}

bool mask_member(trovex::om::iasset* a, tool::value* out) {
  *out = masked_of(a).mask_value();
  return true;
}

bool set_mask_member(trovex::om::iasset* a, tool::value* v) {
  masked_edit_ctl& c = masked_of(a);
  return c.assign_mask(masked_view(c), *v);
}

bool value_member(trovex::om::iasset* a, tool::value* out) {
  *out = masked_of(a).group_values();
  return true;
}

bool set_value_member(trovex::om::iasset* a, tool::value* v) {
  masked_edit_ctl& c = masked_of(a);
  // The script object is unwrapped first, so assign_group_values sees plain data.
  return c.assign_group_values(masked_view(c), masked_edit_ctl::plain(*v));
}

// The number is how many arguments the member reads; each one still checks argc itself, since
// script may pass fewer.
constexpr trovex::om::named_method masked_methods[] = {
    {"selectAll", 0, trovex::om::native<masked_select_all_member>},
    {"selectGroup", 1, trovex::om::native<select_group_member>},
    {"setGroupValue", 2, trovex::om::native<set_group_value_member>},
    {"getGroupValue", 1, trovex::om::native<get_group_value_member>},
    {"groupType", 1, trovex::om::native<group_type_member>},
};
// A null second function means the property has no setter.
constexpr trovex::om::named_property masked_properties[] = {
    {"groupsCount", trovex::om::native<groups_count_member>, nullptr},
    {"currentGroup", trovex::om::native<current_group_member>, trovex::om::native<set_current_group_member>},
    {"mask", trovex::om::native<mask_member>, trovex::om::native<set_mask_member>},
    {"value", trovex::om::native<value_member>, trovex::om::native<set_value_member>},
};

}  // namespace

void* masked_edit_ctl::get_passport(view*, element*) {
  // Built on the first call in each thread and shared by all masked edits of that thread; it
  // depends on neither the view nor the element.
  thread_local trovex::om::named_passport record("masked", masked_methods, masked_properties);
  return record.current();
}

// Turns a script object into plain data. A value that holds no object, or whose conversion fails,
// comes back unchanged, so callers still have to check its type.
tool::value masked_edit_ctl::plain(const tool::value& v) {
  tool::value out;
  qjs::object_proxy* object = v.get_object();
  return object && object->to_value(out) ? out : v;
}

// Takes a mask as a string or an array and refuses other types. A string is only stored as the
// mask text here, which needs no view, while an array is parsed at once.
bool masked_edit_ctl::assign_mask(view* v, const tool::value& given) {
  tool::value mask = plain(given);
  if (mask.is_string()) {
    mask_text_ = mask.get_string();
    return true;
  }
  if (!mask.is_array()) return false;
  // Kept so that an array which fails to parse leaves the mask text as it was.
  tool::ustring previous = mask_text_;
  if (parse_mask_value(v, mask)) return true;
  mask_text_ = previous;
  return false;
}

// Returns false for an unknown name or a wrong number of arguments; a handled call returns true
// and puts its own result in out.
bool masked_edit_ctl::call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                                          tool::value& out) {
  bool truthy = argc > 0 && argv[0].get_bool(false);
  if (name == tool::chars("mask")) {
    // With no argument "mask" reads the mask, with one it sets it.
    if (argc == 0) return out = mask_value_, true;
    if (argc != 1) return false;
    assign_mask(v, argv[0]);
    return out = tool::value::make_bool(true), true;
  }
  if (argc != 1) return false;
  if (name == tool::chars("copy") || name == tool::chars("paste")) {
    bool copy = name == tool::chars("copy");
    // A falsy argument only asks whether the action is possible: copy answers true, paste answers
    // what can_paste says, and the clipboard is left alone.
    if (!truthy) return out = tool::value::make_bool(copy || can_paste(v)), true;
    out = tool::value::make_bool(copy ? copy_to_clipboard(v) : paste_from_clipboard(v));
    if (v) v->set_focus_guarded(e, 0, false);
    return true;
  }
  if (name == tool::chars("selectAll")) {
    // As with copy and paste, a falsy argument only asks, and the answer is true without
    // selecting.
    if (truthy) select_group(v, -1), repaint(v);
    return out = tool::value::make_bool(true), true;
  }
  if (name == tool::chars("selectGroup")) {
    int64_t n = is_index_number(argv[0]) ? argv[0].get_int() : -1;
    if (n >= -1 && n <= INT32_MAX) select_group(v, int32_t(n));
    repaint(v);
    return out = tool::value::make_bool(true), true;
  }
  return false;
}

}  // namespace html::behavior
