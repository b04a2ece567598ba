// The rich-text editor's commands through the view: a table of each command's query state and
// handled flag in every kind of selection, the runs of the commands on a small document as one
// undo step each, what the entry refuses, and the keys that send commands.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "block_steps.h"
#include "marked_markup.h"
#include "html/behaviors/control_keys.h"
#include "html/markup/tags.h"
#include "html/view/event_command.h"
#include "richtext_page.h"

namespace {

using controls_test::block_step_case;
using controls_test::richtext_page;
using test_support::ascii;

// Child indices used below: in the paragraph 0 is "ab", 1 the b and 2 "ef"; the cell texts sit at
// {1, 0, 0, 0, 0} and {1, 0, 0, 1, 0}, through the tbody that parsing adds.
const char* const state_content = "<p>ab<b>cd</b>ef</p><table><tr><td>gh</td><td>ij</td></tr></table>";

// The selections of the state table, by name.
struct selection_kind {
  const char* name;
  std::vector<int> caret_path;
  int caret_pos;
  std::vector<int> anchor_path;  // empty: collapsed
  int anchor_pos;
  bool read_only = false, pending_b = false;
};

// The order is that of the columns in the state table, so a new kind goes at the end together with
// a new answer in every row. "range" runs from inside "ab" to inside "ef" and so covers the whole
// b; "cells" has its ends in two cells of one row.
const selection_kind kinds[] = {
    {"caret", {0, 0}, 1, {}, 0},
    {"in-b", {0, 1, 0}, 1, {}, 0},
    {"range", {0, 2}, 1, {0, 0}, 1},
    {"read-only", {0, 0}, 1, {}, 0, true},
    {"cell", {1, 0, 0, 0, 0}, 1, {}, 0},
    {"cells", {1, 0, 0, 1, 0}, 1, {1, 0, 0, 0, 0}, 1},
    {"pending", {0, 0}, 1, {}, 0, false, true},
};

// "state/handled" for the query in a fresh editor with the selection: the stored state, or
// "-" when none was stored, and 1 or 0.
std::string query_in(const selection_kind& k, const char16_t* command) {
  // A new page for each query keeps one selection, read-only state or pending tag from leaking
  // into the next answer.
  richtext_page p(state_content);
  // Nothing to paste, whatever ran before.
  OpenClipboard(nullptr);
  // The clipboard is shared with whatever else runs on the desktop; emptied, it makes the paste
  // rows answer 2 in all seven columns.
  EmptyClipboard();
  CloseClipboard();
  // select takes the caret first and the anchor second; a default bookmark as anchor leaves the
  // selection collapsed.
  p.editor->select(p.v(), p.in(k.caret_path, k.caret_pos), k.anchor_path.empty() ? html::bookmark() : p.in(k.anchor_path, k.anchor_pos));
  if (k.read_only) p.root()->set_state(p.v(), html::state::readonly);
  if (k.pending_b) p.editor->add_pending_span(p.v(), uint32_t(html::intern_tag_name(tool::chars("b"), false)));
  // A check asks for the state and runs nothing. It goes straight to the editor and not through
  // the view, so a state stored by a query that is then not handled is still seen, as in 2/0.
  html::event_command q(p.root(), html::event_command::type_check);
  q.command_name = tool::ustring(command);
  bool handled = p.editor->on_command(p.v(), p.root(), q);
  std::string state = q.command_value.is_undefined() ? "-" : std::to_string(q.command_value.get_int32());
  return state + "/" + (handled ? "1" : "0");
}

// Reading the states: 1 is a command already in effect, such as bold with the range over the b or
// with a pending b; 2 is one with nothing to do here, such as copy without a range or undo in a
// fresh editor; 0 is neither. Handled is a separate answer: read-only turns undo into 2/0, while
// an unknown name gives -/0 in every column.
TEST(RichtextCommands, QueryStatesInEverySelection) {
  struct row {
    const char16_t* command;
    // caret, in-b, range, read-only, cell, cells, pending
    const char* states;
  } rows[] = {
      {u"edit:copy", "2/1 2/1 0/1 2/1 2/1 0/1 2/1"},
      {u"edit:undo", "2/1 2/1 2/1 2/0 2/1 2/1 2/1"},
      {u"edit:redo", "2/1 2/1 2/1 2/0 2/1 2/1 2/1"},
      {u"edit:delete-prev", "-/1 -/1 -/1 -/0 -/1 -/1 -/1"},
      {u"edit:delete-word-next", "-/1 -/1 -/1 -/0 -/1 -/1 -/1"},
      {u"edit:insert-break", "-/1 -/1 -/1 -/0 -/1 -/1 -/1"},
      {u"edit:insert-soft-break", "-/1 -/1 -/1 -/0 -/1 -/1 -/1"},
      {u"edit:insert-block-break", "-/1 -/1 -/1 -/0 -/1 -/1 -/1"},
      {u"format:morph-block:h2", "0/1 0/1 0/1 0/1 0/1 0/1 0/1"},
      {u"format:morph-block:p", "2/1 2/1 2/1 2/1 0/1 0/1 2/1"},
      {u"format:nonsense", "-/0 -/0 -/0 -/0 -/0 -/0 -/0"},
      {u"edit:cut", "2/1 2/1 0/1 2/1 2/1 0/1 2/1"},
      {u"edit:paste", "2/1 2/1 2/1 2/1 2/1 2/1 2/1"},
      {u"edit:paste-text", "2/1 2/1 2/1 2/1 2/1 2/1 2/1"},
      {u"edit:insert-text", "-/1 -/1 -/1 -/0 -/1 -/1 -/1"},
      {u"edit:insert-html", "-/1 -/1 -/1 -/0 -/1 -/1 -/1"},
      {u"format:toggle-span:b|strong", "0/1 1/1 1/1 0/0 0/1 0/1 1/1"},
      {u"format:toggle-span:i", "0/1 0/1 0/1 0/0 0/1 0/1 0/1"},
      {u"format:apply-span:b", "0/1 1/1 1/1 0/0 0/1 0/1 1/1"},
      {u"format:pull-element:b", "2/1 0/1 0/1 2/0 2/1 2/1 2/1"},
      {u"format:remove-span:*", "2/1 2/1 0/1 2/0 2/1 2/1 2/1"},
      {u"format:remove-span:i", "2/1 2/1 2/1 2/0 2/1 2/1 2/1"},
      {u"format:toggle-list:ul", "0/1 0/1 0/1 0/1 0/1 0/1 0/1"},
      {u"format:toggle-list:xx", "-/0 -/0 -/0 -/0 -/0 -/0 -/0"},
      {u"format:toggle-pre", "0/1 0/1 0/1 2/1 0/1 0/1 0/1"},
      {u"format:indent", "2/1 2/1 2/1 2/0 2/1 2/1 2/1"},
      {u"format:unindent", "2/1 2/1 2/1 2/1 2/1 2/1 2/1"},
      {u"format:toggle-block:blockquote", "0/1 0/1 0/1 0/0 0/1 2/1 0/1"},
      {u"format:toggle-block:p", "1/1 1/1 1/1 1/0 0/1 2/1 1/1"},
      {u"edit:merge-table-cells", "2/1 2/1 2/1 2/1 2/1 0/1 2/1"},
      {u"edit:delete-table-rows", "2/1 2/1 2/1 2/1 0/1 0/1 2/1"},
      {u"edit:delete-table-columns", "2/1 2/1 2/1 2/1 0/1 0/1 2/1"},
      {u"edit:insert-table-row:after", "2/1 2/1 2/1 2/1 0/1 0/1 2/1"},
      {u"edit:insert-table-column:before", "2/1 2/1 2/1 2/1 0/1 0/1 2/1"},
      {u"edit:split-table-cells", "2/1 2/1 2/1 2/1 2/1 2/1 2/1"},
      {u"navigate:forward", "-/1 -/1 -/1 -/1 -/1 -/1 -/1"},
  };
  for (const row& r : rows) {
    std::string got;
    for (const selection_kind& k : kinds) got += (got.empty() ? "" : " ") + query_in(k, r.command);
    EXPECT_EQ(got, r.states) << test_support::ascii(tool::wchars(r.command, std::char_traits<char16_t>::length(r.command)));
  }
}

// The command sent through the view as a script's execCommand sends it, over the range.
controls_test::block_step command_step(const char16_t* name, tool::value value = {}) {
  // The step holds its own copies of the value and of the pointer to the name, so it can be called
  // after command_step has returned; the names passed in are string literals.
  return [name, value](richtext_page& p, html::bookmark start, html::bookmark end) {
    // The caret goes to the range's end and the anchor to its start. Cases whose two places are
    // equal test the command at a bare caret.
    p.editor->select(p.v(), end, start);
    return p.v()->check_and_exec_command(p.root(), p.root(), tool::wchars(name, std::char_traits<char16_t>::length(name)), value);
  };
}

// Each case belongs to the command at the same index in the test below. At the end of "ab cd" the
// word command takes "cd" and leaves "ab" and its space, which becomes a no-break space because a
// plain one at a line's end would collapse. From 1, the line command takes "b cd". All three are
// recorded under the same step name.
const block_step_case command_delete_cases[] = {
    {"a range deleted", "<p>abcd</p>", {{0, 0}, 1}, {{0, 0}, 3}, "div id=\"ed\"\n  p\n    \"ad\"\n", "delete range"},
    {"the word before the caret", "<p>ab cd</p>", {{0, 0}, 5}, {{0, 0}, 5}, "div id=\"ed\"\n  p\n    \"ab\\u00a0\"\n", "delete range"},
    {"to the line's end", "<p>ab cd</p>", {{0, 0}, 1}, {{0, 0}, 1}, "div id=\"ed\"\n  p\n    \"a\"\n", "delete range"},
};

TEST(RichtextCommands, DeletingCommands) {
  // Parallel to the cases: the loop runs over the cases, so a new one needs its command here at
  // the same place.
  const char16_t* names[] = {u"edit:delete-prev", u"edit:delete-word-prev", u"edit:delete-line-end"};
  for (size_t i = 0; i < std::size(command_delete_cases); ++i) {
    const block_step_case one[] = {command_delete_cases[i]};
    controls_test::run_block_cases(one, command_step(names[i]));
  }
}

const block_step_case command_break_cases[] = {
    {"Enter splits the paragraph", "<p>abcd</p>", {{0, 0}, 2}, {{0, 0}, 2},
     "div id=\"ed\"\n  p\n    \"ab\"\n  p\n    \"cd\"\n", "insert break"},
};
const block_step_case command_soft_break_cases[] = {
    {"Shift+Enter puts a br", "<p>abcd</p>", {{0, 0}, 2}, {{0, 0}, 2},
     "div id=\"ed\"\n  p\n    \"ab\"\n    br\n    \"cd\"\n", "insert element"},
};
// The new p goes inside the div, after its text, rather than beside it; the undo step has the name
// of a paragraph split.
const block_step_case command_block_break_cases[] = {
    {"Ctrl+Enter at the end of a div appends a p", "<div>ab</div>", {{0, 0}, 2}, {{0, 0}, 2},
     "div id=\"ed\"\n  div\n    \"ab\"\n    p\n      \"\"\n", "split paragraph"},
};
// The range only touches part of each paragraph, from 1 in "ab" to 1 in "cd", yet both become h2
// as whole blocks. The empty tree and step name of the second case stand for no change and no undo
// step.
const block_step_case command_morph_cases[] = {
    {"both paragraphs of the range", "<p>ab</p><p>cd</p>", {{0, 0}, 1}, {{1, 0}, 1},
     "div id=\"ed\"\n  h2\n    \"ab\"\n  h2\n    \"cd\"\n", "morph blocks"},
    {"a heading of that level already: nothing", "<h2>ab</h2>", {{0, 0}, 1}, {{0, 0}, 1}, "", ""},
};

TEST(RichtextCommands, BreakAndBlockCommands) {
  controls_test::run_block_cases(command_break_cases, command_step(u"edit:insert-break"));
  controls_test::run_block_cases(command_soft_break_cases, command_step(u"edit:insert-soft-break"));
  controls_test::run_block_cases(command_block_break_cases, command_step(u"edit:insert-block-break"));
  controls_test::run_block_cases(command_morph_cases, command_step(u"format:morph-block:h2"));
}

// Sends the command as the view does and answers the query's state ("-" for none), whether
// the query was handled, and the run's answer.
std::string send_command(richtext_page& p, const char16_t* name) {
  tool::wchars n(name, std::char_traits<char16_t>::length(name));
  tool::value state;
  // Asked before the run, so the state describes the document as it was: an undo that takes back
  // the only step still reads 0.
  bool handled = p.v()->query_command(p.root(), p.root(), n, state);
  // A handled query may still end in "refused": a state of 2 keeps the command from running, as
  // undo in a fresh editor shows.
  bool ran = p.v()->check_and_exec_command(p.root(), p.root(), n, tool::value());
  return (state.is_undefined() ? std::string("-") : std::to_string(state.get_int32())) + (handled ? "/1 " : "/0 ") +
         (ran ? "ran" : "refused");
}

TEST(RichtextCommands, UndoAndRedoFollowTheHistory) {
  richtext_page p("<p>abcd</p>");
  const std::string start = p.dump();
  p.editor->select(p.v(), p.in({0, 0}, 2), {});
  EXPECT_EQ(send_command(p, u"edit:undo"), "2/1 refused") << "a fresh editor has nothing to undo";
  EXPECT_EQ(send_command(p, u"edit:insert-break"), "-/1 ran");
  const std::string edited = p.dump();
  EXPECT_EQ(send_command(p, u"edit:redo"), "2/1 refused");
  EXPECT_EQ(send_command(p, u"edit:undo"), "0/1 ran");
  EXPECT_EQ(p.dump(), start);
  EXPECT_EQ(send_command(p, u"edit:redo"), "0/1 ran");
  EXPECT_EQ(p.dump(), edited);
  // Read-only, the history is asked but not handled, so the view runs nothing.
  p.root()->set_state(p.v(), html::state::readonly);
  // The table above asks the editor itself and sees 2/0 for a read-only one; through the view the
  // unhandled query comes back without a state.
  EXPECT_EQ(send_command(p, u"edit:undo"), "-/0 refused");
  EXPECT_EQ(send_command(p, u"edit:delete-prev"), "-/0 refused");
  EXPECT_EQ(p.dump(), edited);
}

TEST(RichtextCommands, TheEntryRefusesWhatIsNotTheEditors) {
  richtext_page p("<p>ab</p>", "", "<p id=out>x</p>");
  p.editor->select(p.v(), p.in({0, 0}, 1), {});
  const std::string start = p.dump();
  struct row {
    const char* name;
    html::element* target;
    int code;
    const char16_t* command;
  } rows[] = {
      {"a code above run", p.root(), 2, u"edit:insert-break"},
      {"a target outside the editor", p.at(u"out"), 1, u"edit:insert-break"},
      {"no block tag", p.root(), 1, u"format:morph-block:"},
      {"an unknown name, the area's neither", p.root(), 1, u"format:no-such-thing"},
      {"the editor's own div pulled out", p.root(), 1, u"format:pull-element:div"},
      {"the body around it pulled out", p.root(), 1, u"format:pull-element:body"},
  };
  for (const row& r : rows) {
    html::event_command ev(r.target, r.code);
    ev.command_name = tool::ustring(r.command);
    EXPECT_FALSE(p.editor->on_command(p.v(), p.root(), ev)) << r.name;
    EXPECT_EQ(p.dump(), start) << r.name;
  }
  // The rows share one page, so a step recorded by any of them would show up here even if the tree
  // came out the same.
  EXPECT_FALSE(p.editor->history.can_undo());
  // What the editor does not know goes to the area.
  EXPECT_EQ(send_command(p, u"edit:selectall"), "-/1 ran");
}

// Logs the commands asked on their way down to the editor.
class command_log : public html::ctl {
public:
  // The log hangs on the editor's parent, so a command passes it on the way down before the editor
  // sees it. Only the check is written, which keeps the run of the same command from being logged
  // as a second one. Returning false lets the event go on to the editor.
  bool on_command(html::view*, html::element*, html::event& ev) override {
    if (ev.is_sinking() && ev.get_type() == html::event_command::type_check) names += ascii(ev.get_command_name().to_slice()) + " ";
    return false;
  }
  std::string names;
};

// An empty name means that the key sends no command, as with 66 without Ctrl. With Enter, Shift
// decides before Ctrl: both together give the soft break, and Ctrl alone the block break.
TEST(RichtextCommands, EveryShortcutSendsItsCommand) {
  namespace keys = html::behavior::keys;
  struct row {
    int key;
    uint32_t modifiers;
    const char* sent;
  } rows[] = {
      {66, keys::ctrl, "format:toggle-span:b|strong"},
      {68, keys::ctrl, "format:toggle-span:code"},
      {69, keys::ctrl, "format:toggle-span:del|s|strike"},
      {73, keys::ctrl, "format:toggle-span:i|em"},
      {85, keys::ctrl, "format:toggle-span:u"},
      {320, keys::ctrl, "format:morph-block:p"},
      {321, keys::ctrl, "format:morph-block:h1"},
      {326, keys::ctrl, "format:morph-block:h6"},
      {327, keys::ctrl, "format:morph-block:div"},
      {328, keys::ctrl, ""},
      {329, keys::ctrl, "format:toggle-pre"},
      {330, keys::ctrl, "format:toggle-list:ol"},
      {331, keys::ctrl, "format:toggle-list:dl"},
      {332, keys::ctrl, "format:toggle-list:ul"},
      {333, keys::ctrl, "format:unindent"},
      {334, keys::ctrl, "format:indent"},
      {66, 0, ""},
      {keys::enter, 0, "edit:insert-break"},
      {keys::keypad_enter, 0, "edit:insert-break"},
      {keys::enter, keys::shift, "edit:insert-soft-break"},
      {keys::enter, keys::shift | keys::ctrl, "edit:insert-soft-break"},
      {keys::enter, keys::ctrl, "edit:insert-block-break"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.key) + " with " + std::to_string(r.modifiers));
    richtext_page p("<p>ab</p>");
    command_log* log = new command_log();
    p.root()->parent()->attach_behavior(p.v(), log);
    // Focus first, then the selection: focusing may set a caret of its own, and select then puts
    // it where the row needs it.
    p.v()->set_focus(p.root(), 0, false);
    p.editor->select(p.v(), p.in({0, 0}, 1), {});
    p.key(r.key, r.modifiers);
    // Every logged name is followed by a space, so comparing the whole string also rules out a
    // second command sent by the same key.
    EXPECT_EQ(log->names, r.sent + std::string(*r.sent ? " " : ""));
  }
}

// These rows look at the tree and not at the command. The direction keys write a dir attribute on
// the editor's root and leave the content alone; without a direction in the style they change
// nothing.
TEST(RichtextCommands, KeysThatEditOrSetTheDirection) {
  namespace keys = html::behavior::keys;
  struct row {
    const char* name;
    const char* style;
    int key;
    uint32_t modifiers;
    bool read_only;
    const char* edited;  // empty: unchanged
    // Caret offset in "ab": 1 is between the letters, 2 the end of the block, where Tab must still
    // insert a tab.
    int at = 1;
  } rows[] = {
      {"Tab puts a tab", "", 258, 0, false, "div id=\"ed\"\n  p\n    \"a\\u0009b\"\n"},
      {"Tab at the block's end puts a tab too", "", 258, 0, false, "div id=\"ed\"\n  p\n    \"ab\\u0009\"\n", 2},
      {"Tab read-only", "", 258, 0, true, ""},
      {"Enter read-only", "", keys::enter, 0, true, ""},
      {"Ctrl+Numpad2 makes a heading", "", 322, keys::ctrl, false, "div id=\"ed\"\n  h2\n    \"ab\"\n"},
      {"Ctrl+right Shift with a direction", "style='direction:ltr'", keys::right_shift, keys::ctrl, false,
       "div id=\"ed\" dir=\"rtl\"\n  p\n    \"ab\"\n"},
      {"Ctrl+left Shift with a direction", "style='direction:rtl'", keys::left_shift, keys::ctrl, false,
       "div id=\"ed\" dir=\"ltr\"\n  p\n    \"ab\"\n"},
      {"Ctrl+right Shift without one", "", keys::right_shift, keys::ctrl, false, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    richtext_page p("<p>ab</p>", r.style);
    const std::string start = p.dump();
    p.v()->set_focus(p.root(), 0, false);
    p.editor->select(p.v(), p.in({0, 0}, r.at), {});
    if (r.read_only) p.root()->set_state(p.v(), html::state::readonly);
    p.key(r.key, r.modifiers);
    EXPECT_EQ(p.dump(), *r.edited ? r.edited : start);
  }
}

// An editor that edits plain text: the rows after the span rows are the area's.
class plain_text_editor : public html::behavior::richtext_ctl {
public:
  // The one override: all else is the rich-text editor's own, so a row that answers differently
  // does so because of this flag.
  bool is_plain_text() const override { return true; }
};

TEST(RichtextCommands, ThePlainTextEditorStopsAfterTheSpanRows) {
  controls_test::controls_page p("<div id=ed><p>ab</p></div>");
  auto* editor = new plain_text_editor();
  p.at(u"ed")->attach_behavior(p.v(), editor);
  editor->select(p.v(), {p.at(u"ed")->get_first_element_child()->child(0), 1, false}, {});
  struct row {
    const char16_t* command;
    bool handled;
  } rows[] = {
      {u"edit:insert-break", true},
      {u"edit:undo", true},
      {u"edit:insert-soft-break", false},
      {u"edit:insert-block-break", false},
      {u"format:morph-block:h2", false},
  };
  for (const row& r : rows) {
    tool::value state;
    EXPECT_EQ(p.v()->query_command(p.at(u"ed"), p.at(u"ed"), tool::wchars(r.command, std::char_traits<char16_t>::length(r.command)), state),
              r.handled)
        << ascii(tool::wchars(r.command, std::char_traits<char16_t>::length(r.command)));
  }
}

// Runs of the commands on marked markup, through the view, as the Parts' cases: each one undo
// step of its name.
struct command_run_case {
  const char16_t* command;
  const char* value;  // a string value, or null for none
  // A name, the markup before, the markup after and the name of the undo step. In the markup | is
  // the caret and ^ the anchor.
  controls_test::marked_case c;
};

// Commands that wrap or unwrap may hand back the selection turned round: ^ab| becomes |ab^. In a
// list of tags such as b|strong, the first is the one applied, while a strong already there is
// enough to make the toggle remove it. toggle-list looks at the kind of list, so an ol becomes a
// ul and a ul goes away. For a table row the tail "after" puts the new row below, any other tail
// above, and the caret moves into the new cell.
const command_run_case command_runs[] = {
    {u"format:toggle-span:b|strong", nullptr, {"nothing bold around: a b, never a strong", "<p>^ab|</p>", "<p><b>|ab^</b></p>", "apply span"}},
    {u"format:toggle-span:b|strong", nullptr, {"inside a strong: the strong goes", "<p><strong>^ab|</strong></p>", "<p>|ab^</p>", "remove spans"}},
    {u"format:remove-span:*", nullptr,
     {"every inline tag goes but the link", "<p>^<b>a</b><i>b</i><a href=x>c</a>|</p>", "<p>|ab<a href=\"x\">c^</a></p>", "remove spans"}},
    {u"format:toggle-list:ul", nullptr, {"in an ol item: a new ul", "<ol><li>a|</li></ol>", "<ul><li>a|</li></ul>", "apply list"}},
    {u"format:toggle-list:ul", nullptr, {"in a ul item: the list goes", "<ul><li>a|</li></ul>", "<p>a|</p>", "remove list"}},
    {u"format:toggle-pre", nullptr, {"outside a pre: one is made", "<p>^a</p><p>b|</p>", "<pre>^a\\nb|</pre>", "apply pre"}},
    {u"format:toggle-pre", nullptr, {"inside a pre: its lines become paragraphs", "<pre>a\nb|</pre>", "<p>^a</p><p>b|</p>", "remove pre"}},
    {u"format:toggle-block:blockquote", nullptr, {"a paragraph goes into a quote", "<p>a|</p>", "<blockquote>a|</blockquote>", "apply block"}},
    {u"format:toggle-block:blockquote", nullptr, {"a quote around it is taken away", "<blockquote><p>a|</p></blockquote>", "<p>a|</p>", "reset block"}},
    {u"format:indent", nullptr, {"an item into a list nested in the one before", "<ul><li>a</li><li>b|</li></ul>", "<ul><li>a<ul><li>b|</li></ul></li></ul>", "indent"}},
    {u"edit:insert-table-row:after", nullptr, {"after the current row", "<table><tr><td>a|</td></tr><tr><td>b</td></tr></table>", "<table><tbody><tr><td>a</td></tr><tr><td>|</td></tr><tr><td>b</td></tr></tbody></table>", "insert row"}},
    {u"edit:insert-table-row:before", nullptr, {"any other tail: before it", "<table><tr><td>a|</td></tr></table>", "<table><tbody><tr><td>|</td></tr><tr><td>a</td></tr></tbody></table>", "insert row"}},
    {u"edit:insert-text", "xy", {"the text at the selection", "<p>a^b|c</p>", "<p>axy|c</p>", "insert text"}},
    {u"edit:insert-html", "<i>x</i>", {"the markup at the caret", "<p>a|b</p>", "<p>a<i>x|</i>b</p>", "insert html"}},
};

TEST(RichtextCommands, RunsOnMarkedMarkup) {
  for (const command_run_case& r : command_runs) {
    const controls_test::marked_case one[] = {r.c};
    controls_test::run_marked_cases(one, [&](controls_test::marked_page& p) {
      // A null value stays an undefined tool::value, as for a command sent without one; otherwise
      // the UTF-8 literal becomes a string value.
      tool::value value = r.value ? tool::value::make_string(tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(r.value), strlen(r.value))).to_slice()) : tool::value();
      return p.v()->check_and_exec_command(p.root(), p.root(), tool::wchars(r.command, std::char_traits<char16_t>::length(r.command)), value);
    });
  }
}

TEST(RichtextCommands, PendingSpansLinksAndCollapsingMoves) {
  // At a collapsed caret the toggle makes the tags pending, and its query then answers on.
  controls_test::marked_page pending("<p>ab|</p>");
  EXPECT_EQ(send_command(pending, u"format:toggle-span:b|strong"), "0/1 ran");
  tool::value state;
  // Asked again after the run: the 0 above was read before the b became pending.
  pending.v()->query_command(pending.root(), pending.root(), u"format:toggle-span:b|strong", state);
  EXPECT_EQ(state.get_int32(), 1);
  EXPECT_FALSE(pending.editor->history.can_undo()) << "nothing changed yet";
  // A link given a new address over an old one: the old link goes, then the new one comes, two
  // steps.
  controls_test::marked_page link("<p><a href=old>^ab|</a></p>");
  // The value is a map of attributes for the new element, here href set to "new".
  tool::value address = tool::value::make_map();
  address.set_map_item(tool::value::make_string(u"href"), tool::value::make_string(u"new"));
  EXPECT_TRUE(link.v()->check_and_exec_command(link.root(), link.root(), u"format:apply-span:a", address));
  EXPECT_EQ(link.marked(), "<p><a href=\"new\">|ab^</a></p>");
  // Two entries, oldest first: removing the old link and adding the new one are separate steps, so
  // one undo takes back only the new link.
  ASSERT_EQ(link.editor->history.undo_stack.length(), 2u);
  EXPECT_EQ(ascii(link.editor->history.undo_stack[0]->name), "remove spans");
  EXPECT_EQ(ascii(link.editor->history.undo_stack[1]->name), "apply span");
  // A range with no value collapses to its end (forward) or start (backward) without a step.
  for (bool forward : {true, false}) {
    controls_test::marked_page range("<p>a^bc|d</p>");
    // The range has its ends at 1 and 3; forward leaves the caret at 3 and backward at 1, neither
    // moving a stop further.
    EXPECT_EQ(send_command(range, forward ? u"navigate:forward" : u"navigate:backward"), "-/1 ran");
    EXPECT_EQ(range.marked(), forward ? "<p>abc|d</p>" : "<p>a|bcd</p>");
  }
  // Collapsed, it steps one caret stop; extending keeps the anchor.
  controls_test::marked_page step("<p>a|bc</p>");
  // The value true asks to extend: the caret moves from 1 to 2 and its old position stays behind
  // as the anchor.
  EXPECT_TRUE(step.v()->check_and_exec_command(step.root(), step.root(), u"navigate:forward", tool::value::make_bool(true)));
  EXPECT_EQ(step.marked(), "<p>a^b|c</p>");
}

}  // namespace
