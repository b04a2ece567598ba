// The editors' methods called by name from scripts and style expressions: the editing
// operations done or asked whether they can be done, the selection read and set, and text
// inserted or appended.
#include "html/behaviors/text_editors.h"
#include "html/dom/element.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

int argument_index(const tool::value* argv, size_t argc, size_t i) {
  return i < argc ? argv[i].get_int32(-1) : -1;
}

}  // namespace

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
    bool by_flag = is(op.name, 1), done = is(op.done, 0), asked = is(op.asked, 0);
    if (!by_flag && !done && !asked) continue;
    tool::wchars command(op.command);
    bool copying = command == tool::wchars(u"edit:copy") || command == tool::wchars(u"edit:cut");
    int state = -1;
    do_command(v, command, false, {}, state);
    bool possible = state == 0 && (can_copy() || !copying);
    // Done anyway when asked: a password's copy beeps.
    if (done || (by_flag && argv[0].get_bool())) do_command(v, command, true, {}, state);
    out = tool::value::make_bool(possible);
    return true;
  }
  if (is("insertText", 1) || is("appendText", 1)) {
    tool::ustring text = argv[0].is_string() ? argv[0].get_string() : argv[0].to_string();
    if (name == tool::chars("appendText")) select(v, text_length(), text_length());
    paste_text(v, text.to_slice());
    return true;
  }
  if (is("setSelection", 2)) {
    int start = argument_index(argv, argc, 0), end = argument_index(argv, argc, 1);
    if (start < 0 || end < 0) select(v, 0, 0), caret = anchor = bookmark();
    else select(v, start, end);
    out = tool::value::make_bool(true);
    return true;
  }
  if (is("selectionStart", 0)) return out = tool::value::make_int(selection_start()), true;
  if (is("selectionEnd", 0)) return out = tool::value::make_int(selection_end()), true;
  if (is("selectionText", 0)) return out = tool::value::make_string(get_selected_text().to_slice()), true;
  if (is("clearSelection", 0)) {
    caret = anchor = bookmark();
    type = selection_ctx::type_unknown;
    refresh_area(v);
    out = tool::value::make_bool(true);
    return true;
  }
  return false;
}

}  // namespace html::behavior
