// The editors' script interface: the classes "textarea" and "edit" that scripts reach through
// the element by those names, and the methods called by name from scripts and style
// expressions: the editing operations done or asked whether they can be done, the selection
// read and set, and text inserted or appended.
#include "api/named_passport.h"
#include "html/behaviors/text_editors.h"
#include "html/dom/element.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// Gives scripts two routes to the same editing operations. The passports list native members that
// unwrap the control, while call_method_by_name matches a name together with its exact argument
// count. Both end in calls such as select_range, paste_text and append_text, so a change there
// reaches both. An index argument that is missing reads as -1, which select_range takes as a
// request to clear. The editor_selection methods here turn bookmarks into text indexes before
// handing a selection to the owner control.
int argument_index(const tool::value* argv, size_t argc, size_t i) {
  return i < argc ? argv[i].get_int32(-1) : -1;
}

tool::ustring argument_text(const tool::value& v) { return v.is_string() ? v.get_string() : v.to_string(); }

// The members' control; its element's view, null while it is detached.
textarea_ctl& editor_of(trovex::om::iasset* a) { return *static_cast<textarea_ctl*>(static_cast<ctl*>(a)); }
view* view_of(textarea_ctl& c) { return c.editor_element() ? c.editor_element()->get_document_view() : nullptr; }

// Every member answers handled; a detached editor does nothing and answers false.
template <bool (*operation)(textarea_ctl&, view*, uintptr_t, const tool::value*)>
bool editor_method(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  textarea_ctl& c = editor_of(a);
  *out = tool::value::make_bool(c.editor_element() && operation(c, view_of(c), argc, argv));
  return true;
}

bool select_all_member(textarea_ctl& c, view* v, uintptr_t, const tool::value*) { return c.select_all(v); }
// A call with one argument, such as selectRange(3), becomes 3 and -1 and so clears the selection.
bool select_range_member(textarea_ctl& c, view* v, uintptr_t argc, const tool::value* argv) {
  return c.select_range(v, argument_index(argv, argc, 0), argument_index(argv, argc, 1));
}
// The 0 asks for no direction, as in cut; the delete-prev and delete-next commands pass -1 and 1.
bool remove_text_member(textarea_ctl& c, view* v, uintptr_t, const tool::value*) {
  return c.delete_selection_or_char(v, 0);
}
// Goes through paste_text, so a successful insertion also schedules a spell check. Without an
// argument the answer is false.
bool insert_text_member(textarea_ctl& c, view* v, uintptr_t argc, const tool::value* argv) {
  return argc > 0 && c.paste_text(v, argument_text(argv[0]).to_slice());
}
// append_text reports no result, so an attached editor answers true even when no argument was
// given.
bool append_text_member(textarea_ctl& c, view* v, uintptr_t argc, const tool::value* argv) {
  if (argc > 0) c.append_text(v, argument_text(argv[0]).to_slice());
  return true;
}

bool selection_start_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_int(editor_of(a).selection_start());
  return true;
}
bool selection_end_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_int(editor_of(a).selection_end());
  return true;
}
bool selection_text_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_string(editor_of(a).get_selected_text().to_slice());
  return true;
}
bool standalone_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_bool(editor_of(a).is_standalone());
  return true;
}
// The cast down to edit_ctl holds because this setter is listed in edit_properties alone; adding
// it to textarea_properties would apply it to controls of the wrong type.
bool set_standalone_member(trovex::om::iasset* a, tool::value* v) {
  static_cast<edit_ctl&>(editor_of(a)).standalone = v->get_bool();
  return true;
}

// Shared by both classes. The number beside a name matches the count of arguments its member
// reads.
constexpr trovex::om::named_method editor_methods[] = {
    {"selectAll", 0, trovex::om::native<editor_method<select_all_member>>},     {"selectRange", 2, trovex::om::native<editor_method<select_range_member>>},
    {"removeText", 0, trovex::om::native<editor_method<remove_text_member>>},   {"insertText", 1, trovex::om::native<editor_method<insert_text_member>>},
    {"appendText", 1, trovex::om::native<editor_method<append_text_member>>},
};
// The null third entry is the place of the setter, which leaves these properties without one.
constexpr trovex::om::named_property textarea_properties[] = {
    {"selectionStart", trovex::om::native<selection_start_member>, nullptr},
    {"selectionEnd", trovex::om::native<selection_end_member>, nullptr},
    {"selectionText", trovex::om::native<selection_text_member>, nullptr},
};
constexpr trovex::om::named_property edit_properties[] = {
    {"selectionStart", trovex::om::native<selection_start_member>, nullptr},
    {"selectionEnd", trovex::om::native<selection_end_member>, nullptr},
    {"selectionText", trovex::om::native<selection_text_member>, nullptr},
    {"isStandalone", trovex::om::native<standalone_member>, trovex::om::native<set_standalone_member>},
};

}  // namespace

// The record is built on a thread's first call and serves later calls on that thread, so it must
// hold nothing that belongs to one element.
void* textarea_ctl::get_passport(view*, element*) {
  thread_local trovex::om::named_passport record("textarea", editor_methods, textarea_properties);
  return record.current();
}

void* edit_ctl::get_passport(view*, element*) {
  thread_local trovex::om::named_passport record("edit", editor_methods, edit_properties);
  return record.current();
}

// If either index is negative, the editor scrolls to its top and loses its selection. Otherwise
// start becomes the anchor and end the caret, so 5, 2 selects backwards with the caret at 2.
bool textarea_ctl::select_range(view* v, int start, int end) {
  if (!element_) return false;
  if (start < 0 || end < 0) {
    element_->scroll_to_point(v, {0, 0});
    clear_selection(v);
  } else {
    select(v, start, end);
  }
  return true;
}

// A bookmark on the editor element itself has no text index, so it is taken to one end: in a text
// of 10, position 1 or an after mark gives 10, and position 0 without the mark gives 0. Other
// positions that index_of does not find also give 0.
int textarea_ctl::index_of_position(const bookmark& b) const {
  int found = index_of(b);
  if (found >= 0) return found;
  return b.target == element_ && (b.at() > 0 || b.after) ? text_length() : 0;
}

element* editor_selection::get_root_element() { return owner ? owner->editor_element() : nullptr; }

bool editor_selection::select(view* v, bookmark to_caret, bookmark to_anchor) {
  if (!owner || !accepts_position(to_caret) || !accepts_position(to_anchor)) return false;
  // A caret position without a target is the request to clear, and it counts as success.
  if (!to_caret.target) {
    owner->clear_selection(v);
    return true;
  }
  int at = owner->index_of_position(to_caret);
  // The owner takes the anchor first and the caret second, the reverse of this method's
  // parameters. Without a live anchor both are the caret, which collapses the selection.
  owner->select(v, to_anchor.is_live() ? owner->index_of_position(to_anchor) : at, at);
  return true;
}

// Drops the caret along with the range, unlike select(v, at, at), which collapses the selection
// but keeps an insertion point.
void textarea_ctl::clear_selection(view* v) {
  caret = anchor = bookmark();
  type = selection_ctx::type_unknown;
  refresh_area(v);
}

// Collapsing the selection at the end first keeps the paste from acting on text that was selected
// before. The earlier caret position is not restored.
void textarea_ctl::append_text(view* v, tool::wchars text) {
  select_range(v, text_length(), text_length());
  paste_text(v, text);
}

// False means the name and argument count matched nothing or the editor is detached. insertText
// and appendText return true but leave out as the caller passed it.
bool textarea_ctl::call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                                       tool::value& out) {
  if (!element_) return false;
  auto is = [&](const char* n, size_t count) { return name == tool::chars(n) && argc == count; };
  struct operation {
    const char* name;
    const char* done;
    const char* asked;
    const char16_t* command;
  };
  static constexpr operation operations[] = {
      {"undo", "doUndo", "canUndo", u"edit:undo"},          {"redo", "doRedo", "canRedo", u"edit:redo"},
      {"cut", "doCut", "canCut", u"edit:cut"},              {"copy", "doCopy", "canCopy", u"edit:copy"},
      {"paste", "doPaste", "canPaste", u"edit:paste"},      {"selectAll", "doSelectAll", "canSelectAll", u"edit:selectall"},
  };
  for (const operation& op : operations) {
    // One row serves three calls: undo(flag) asks and acts if the flag is true, doUndo() acts, and
    // canUndo() asks.
    bool by_flag = is(op.name, 1), done = is(op.done, 0), asked = is(op.asked, 0);
    if (!by_flag && !done && !asked) continue;
    tool::wchars command(op.command);
    bool copying = command == tool::wchars(u"edit:copy") || command == tool::wchars(u"edit:cut");
    int state = -1;
    do_command(v, command, false, {}, state);
    // Taken before the command runs, since running it changes the answer: after doCut there is no
    // selection left to cut. can_copy is added here because the command's own query does not test
    // it.
    bool possible = state == 0 && (can_copy() || !copying);
    // Done anyway when asked: a password's copy beeps.
    if (done || (by_flag && argv[0].get_bool())) do_command(v, command, true, {}, state);
    out = tool::value::make_bool(possible);
    return true;
  }
  if (is("insertText", 1)) return paste_text(v, argument_text(argv[0]).to_slice()), true;
  if (is("appendText", 1)) return append_text(v, argument_text(argv[0]).to_slice()), true;
  if (is("setSelection", 2))
    return out = tool::value::make_bool(select_range(v, argument_index(argv, argc, 0), argument_index(argv, argc, 1))), true;
  if (is("selectionStart", 0)) return out = tool::value::make_int(selection_start()), true;
  if (is("selectionEnd", 0)) return out = tool::value::make_int(selection_end()), true;
  if (is("selectionText", 0)) return out = tool::value::make_string(get_selected_text().to_slice()), true;
  if (is("clearSelection", 0)) return clear_selection(v), out = tool::value::make_bool(true), true;
  return false;
}

}  // namespace html::behavior
