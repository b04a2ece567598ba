// The plain editor's script class "plaintext": selecting, the line methods, loading and
// saving, scripted updates as one step, the content as one text, the selection's line
// positions and text, and the lines as items (read, written and iterated by index). Members
// that need the element's view answer false without one.
#include "api/named_passport.h"
#include "html/behaviors/plaintext_ctl.h"
#include "html/behaviors/richtext_transaction.h"
#include "html/dom/text.h"
#include "html/layout/range_markup.h"
#include "html/markup/ostream.h"
#include "html/view/view.h"
#include "tool/text/ascii.h"

namespace html::behavior {

namespace {

// The casts are static and check nothing at run time, so they hold only for an asset that really
// is a plain editor. They go through ctl because that is the base that carries the asset.
plaintext_ctl& plaintext_of(trovex::om::iasset* a) { return *static_cast<plaintext_ctl*>(static_cast<ctl*>(a)); }
view* plain_view_of(plaintext_ctl& c) { return c.area_element() ? c.area_element()->get_document_view() : nullptr; }

// Answers a reference, so the undefined value for a missing argument is a static that outlives the
// call.
const tool::value& plain_argument(uintptr_t argc, const tool::value* argv, uintptr_t i) {
  static const tool::value missing;
  return i < argc ? argv[i] : missing;
}
// A missing argument reads as 0. A call of removeLine with just an index thus passes count 0,
// which remove_lines raises to one line.
int32_t plain_int_argument(uintptr_t argc, const tool::value* argv, uintptr_t i) { return plain_argument(argc, argv, i).get_int32(0); }
// An undefined argument becomes an empty text, not the text form of undefined.
tool::ustring plain_text_argument(uintptr_t argc, const tool::value* argv, uintptr_t i) {
  const tool::value& v = plain_argument(argc, argv, i);
  return v.is_undefined() ? tool::ustring() : v.to_string();
}

// Wraps an operation as a script method. The operation's answer becomes the script's result, while
// the wrapper itself reports the call as handled, so a refused operation shows up in the script as
// false.
template <bool (*operation)(plaintext_ctl&, view*, uintptr_t, const tool::value*)>
bool plain_script_method(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  // The view is looked up anew for each call and may be null; the operations test it themselves.
  plaintext_ctl& c = plaintext_of(a);
  *out = tool::value::make_bool(operation(c, plain_view_of(c), argc, argv));
  return true;
}

bool plain_select_all_member(plaintext_ctl& c, view* v, uintptr_t, const tool::value*) { return c.select_all_lines(v); }
bool plain_select_range_member(plaintext_ctl& c, view* v, uintptr_t argc, const tool::value* argv) {
  return c.select_range(v, plain_int_argument(argc, argv, 0), plain_int_argument(argc, argv, 1), plain_int_argument(argc, argv, 2),
                        plain_int_argument(argc, argv, 3));
}
// The second argument is passed on as a value, not as text, so an array inserts one line per item.
bool plain_insert_line_member(plaintext_ctl& c, view* v, uintptr_t argc, const tool::value* argv) {
  return c.insert_lines(v, plain_int_argument(argc, argv, 0), plain_argument(argc, argv, 1));
}
bool plain_remove_line_member(plaintext_ctl& c, view* v, uintptr_t argc, const tool::value* argv) {
  return c.remove_lines(v, plain_int_argument(argc, argv, 0), plain_int_argument(argc, argv, 1));
}
bool plain_append_line_member(plaintext_ctl& c, view* v, uintptr_t argc, const tool::value* argv) {
  return c.append_lines(v, plain_argument(argc, argv, 0));
}
bool plain_load_member(plaintext_ctl& c, view* v, uintptr_t argc, const tool::value* argv) {
  return c.load_text(v, plain_text_argument(argc, argv, 0).to_slice());
}
// Any result other than saved becomes false, so the script does not learn which one it was. No
// view is needed for saving.
bool plain_save_member(plaintext_ctl& c, view*, uintptr_t argc, const tool::value* argv) {
  return c.save_text(plain_text_argument(argc, argv, 0).to_slice()) == plaintext_ctl::save_result::saved;
}

// Stands outside plain_script_method because run_update supplies the script's result itself, not a
// bool.
bool plain_update_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  plaintext_ctl& c = plaintext_of(a);
  *out = run_update(plain_view_of(c), c, plain_argument(argc, argv, 0), plain_argument(argc, argv, 1));
  return true;
}

bool plain_content_get(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_string(plaintext_of(a).get_content_text().to_slice());
  return true;
}
// Here a refused value, such as a number, makes the setter itself answer false, unlike the
// methods, which hand false to the script as a result.
bool plain_content_set(trovex::om::iasset* a, tool::value* value) {
  plaintext_ctl& c = plaintext_of(a);
  return c.set_content_value(plain_view_of(c), *value);
}
bool plain_lines_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_int(plaintext_of(a).line_count());
  return true;
}
template <bool caret_end>
bool plain_selection_end_member(trovex::om::iasset* a, tool::value* out) {
  plaintext_ctl& c = plaintext_of(a);
  int32_t line = 0, position = 0;
  // An end that is in no line gives an empty array, so a script can test the length before it
  // reads the line and position.
  if (!c.line_position_of(caret_end ? c.get_caret() : c.get_anchor(), line, position)) {
    *out = tool::value::make_array(0);
    return true;
  }
  int32_t pair[] = {line, position};
  *out = tool::value::make_int_array(tool::slice<int32_t>(pair, 2));
  return true;
}
bool plain_selection_text_member(trovex::om::iasset* a, tool::value* out) {
  plaintext_ctl& c = plaintext_of(a);
  bookmark start = c.get_anchor(), end = c.get_caret();
  view* v = plain_view_of(c);
  ostream_w text;
  // Without a view or with an end that is no longer live, the result is an empty string.
  if (v && end.is_live() && start.is_live()) {
    // The text is written from the earlier end to the later one. Only the local copies are
    // swapped, so the selection keeps its direction.
    if (end < start) start.swap(end);
    range_to_text(v, text, start, end);
  }
  *out = tool::value::make_string(text.buffer.to_slice());
  return true;
}
bool plain_is_modified_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_bool(plaintext_of(a).is_modified());
  return true;
}

// An item key is a number read as int32, or the decimal index a property name spells (as
// writes pass it); anything else names no line.
bool plain_line_index_of(const tool::value& key, int32_t& index) {
  if (key.type() == tool::value::t_int || key.type() == tool::value::t_float || key.type() == tool::value::t_int64) {
    // A number that cannot be read as int32 is asked to give -1, which line_text refuses as out of
    // range.
    index = key.get_int32(-1);
    return true;
  }
  tool::wchars digits = key.is_string() ? key.get_chars() : tool::wchars();
  // Nine digits at most keep the sum within int32, as 999999999 is below 2147483647. A leading
  // zero is refused, so each line has one spelling: "0" and "10" pass, "07" does not.
  if (digits.empty() || digits.length > 9 || (digits[0] == u'0' && digits.length > 1)) return false;
  index = 0;
  for (char16_t c : digits) {
    if (!tool::ascii::is_digit(c)) return false;
    // "42" goes 0, 4, 42. A later character that is no digit can leave part of the number in
    // index, so callers use it only when the answer is true.
    index = index * 10 + (c - u'0');
  }
  return true;
}
// A key that names no line and a line without a text node both answer false and leave out unset.
bool plain_item_get(trovex::om::iasset* a, const tool::value* key, tool::value* out) {
  int32_t index = 0;
  text* t = plain_line_index_of(*key, index) ? plaintext_of(a).line_text(index) : nullptr;
  if (!t) return false;
  *out = tool::value::make_string(t->get_text_slice());
  return true;
}
// A value of any type is written by its text form. The write goes through set_line_text and so
// empties the history like the other line methods.
bool plain_item_set(trovex::om::iasset* a, const tool::value* key, const tool::value* value) {
  plaintext_ctl& c = plaintext_of(a);
  int32_t index = 0;
  return plain_line_index_of(*key, index) && c.set_line_text(plain_view_of(c), index, value->to_string().to_slice());
}
// The editor is its own iterator: the cursor goes back to the first line once the lines end.
bool plain_item_next(trovex::om::iasset* a, tool::value*, tool::value* out) {
  plaintext_ctl& c = plaintext_of(a);
  // The cursor is kept in the control between calls and the line is read afresh each time, so a
  // line appended during a loop is still visited.
  text* t = c.line_text(c.next_item_line);
  if (!t) {
    c.next_item_line = 0;
    return false;
  }
  // Moved on before the text is handed out, so the next call reads the following line.
  ++c.next_item_line;
  *out = tool::value::make_string(t->get_text_slice());
  return true;
}

using trovex::om::native;

// The number in each row matches how many arguments its handler reads; keep the two together when
// a handler changes.
constexpr trovex::om::named_method plain_script_methods[] = {
    {"selectAll", 0, native<plain_script_method<plain_select_all_member>>},
    {"selectRange", 4, native<plain_script_method<plain_select_range_member>>},
    {"insertLine", 2, native<plain_script_method<plain_insert_line_member>>},
    {"removeLine", 2, native<plain_script_method<plain_remove_line_member>>},
    {"appendLine", 1, native<plain_script_method<plain_append_line_member>>},
    {"load", 1, native<plain_script_method<plain_load_member>>},
    {"save", 1, native<plain_script_method<plain_save_member>>},
    {"update", 2, native<plain_update_member>},
};
// A null setter makes a property read-only. Only "content" can be assigned; the line count changes
// through the line methods.
constexpr trovex::om::named_property plain_script_properties[] = {
    {"content", native<plain_content_get>, native<plain_content_set>},
    {"lines", native<plain_lines_member>, nullptr},
    {"selectionStart", native<plain_selection_end_member<false>>, nullptr},
    {"selectionEnd", native<plain_selection_end_member<true>>, nullptr},
    {"selectionText", native<plain_selection_text_member>, nullptr},
    {"isModified", native<plain_is_modified_member>, nullptr},
};

}  // namespace

void* plaintext_ctl::get_passport(view*, element*) {
  // One record per thread, built on the first call and shared by the thread's plain editors. It
  // can hold nothing about a single editor, which is why the handlers find theirs through the
  // asset they are passed.
  thread_local trovex::om::named_passport record("plaintext", plain_script_methods, plain_script_properties,
                                                 {native<plain_item_get>, native<plain_item_set>, native<plain_item_next>});
  return record.current();
}

}  // namespace html::behavior
