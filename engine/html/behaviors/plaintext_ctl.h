// The plain-text editor: the rich-text editor over lines. Its element holds one `text` element
// per line, each with at most a text node of the line's characters (a line a script or the
// markup left without one is an empty line all the same). Typing, Enter and copying
// work line by line; the text form joins the lines with CR LF, and files are read back split
// at CR LF, CR or LF.
#pragma once

#include <cstdint>

#include "html/behaviors/richtext_ctl.h"
#include "tool/function_ref.h"

namespace html {
class request;
}

namespace html::behavior {

namespace control_type {
enum : int { plaintext = 40 };
}

// A line of a text: its characters and the offset of the first of them in the text.
struct text_line {
  tool::wchars chars;
  size_t offset = 0;
};

// Cuts the text at CR LF, CR and LF, each one separator; a line longer than
// tool::max_line_length goes on as a further line. Always at least one line: the empty text is
// one empty line, and a separator at the end is followed by an empty line.
void for_each_text_line(tool::wchars text, tool::function_ref<void(const text_line&)> visit);

// An offset into a text given as none (or 0x80000001, read as 0).
constexpr int32_t no_text_offset = INT32_MIN;

class plaintext_ctl : public richtext_ctl {
public:
  enum class save_result { saved, not_permitted, failed };

  // Where the request's type is known.
  plaintext_ctl();
  ~plaintext_ctl() override;

  // ---- The control (plaintext_ctl.cpp) ----
  tool::string get_name() const override { return tool::string("plaintext"); }
  int get_type() const override { return control_type::plaintext; }
  bool attach(view* v, element* e) override;
  bool set_value(view* v, element* e, const tool::value& value) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  // Empty with at most one line, holding an empty text; lines without a text node count not.
  int is_empty(const element* e) const override;
  bool on_data_arrived(view* v, element* e, request* r) override;
  bool call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                           tool::value& out) override;
  void* get_passport(view* v, element* e) override;
  bool delete_prefers_right() const override { return false; }
  bool is_plain_text() const override { return true; }
  // Every child a blank text or an element that reports itself empty.
  bool is_content_blank() const;
  // The URL resolved against the document's, loaded as the content when it arrives.
  bool load_text(view* v, tool::wchars url);
  // The lines as UTF-8 joined by CR LF, written by replacement so that a failure keeps the old
  // file; only with the file bit of the script features.
  save_result save_text(tool::wchars url);

  // ---- Lines and the text form (plaintext_lines.cpp) ----
  // The lines of the text appended (children already there stay); the history emptied; the
  // offsets, when both map into lines, selected, else the first caret stop.
  bool set_content(view* v, tool::wchars text, int32_t start = no_text_offset, int32_t end = no_text_offset);
  // The lines joined with CR LF.
  tool::ustring get_content_text() const;
  // A string as set_content, an array as one line per item; anything else changes nothing.
  bool set_content_value(view* v, const tool::value& value);
  // The text form with the anchor's and the caret's offsets in it (-1 where not in a line).
  tool::ustring text_with_selection(int32_t& anchor_offset, int32_t& caret_offset) const;
  // The line's index and position of a selection end; false when it is not in a line.
  bool line_position_of(const bookmark& b, int32_t& line, int32_t& position) const;
  int32_t line_count() const;
  // Line i's text node, when the line exists and has one first.
  text* line_text(int32_t i) const;
  bool set_line_text(view* v, int32_t i, tool::wchars chars);
  bool select_all_lines(view* v);
  bool select_range(view* v, int32_t start_line, int32_t start_position, int32_t end_line, int32_t end_position);
  // A string as one line, an array as one line per item: at the index, or at the end.
  bool insert_lines(view* v, int32_t index, const tool::value& value);
  bool append_lines(view* v, const tool::value& value);
  // count lines from the index, one when count is below 1.
  bool remove_lines(view* v, int32_t index, int32_t count);
  // The cursor of the class's iteration over the line texts.
  int32_t next_item_line = 0;

  // ---- Typing, Enter and copying (plaintext_editing.cpp) ----
  // The range replaced by the text, each separator in it splitting the line; typing at the end
  // of the newest insertion joins it.
  bool input_text(view* v, action* a, bookmark start, bookmark end, tool::wchars chars) override;
  // A line after the line at its end, before it at its start, else the line split.
  bool insert_break(view* v, action* a, bookmark start, bookmark end) override;
  // The selection as plain text only.
  bool copy(view* v) override;
  // Ranges of lines go line by line (delete_lines_range); anything else as in the rich editor.
  bookmark delete_range_in_container(view* v, action* a, bookmark start, bookmark end, bool prefer_right) override;

  // ---- Pasting (plaintext_clipboard.cpp) ----
  // Text only: the clipboard's text over the selection, its separators splitting lines; file
  // lists, HTML and images are not taken.
  bool can_paste() override;
  bool paste(view* v) override;
  bool paste_data(view* v, const clipboard::data& d, bookmark at) override;

  // ---- The caret (plaintext_caret.cpp) ----
  // One caret stop through the lines' layout, no stop passed over.
  bool step_caret_forward(view* v, bookmark& b) override;
  bool step_caret_backward(view* v, bookmark& b) override;
  // Without a caret stop or without lines, a line is appended and the bookmark put on it.
  bool ensure_editable_content(view* v, bookmark& b) override;
  // A bar in the shown phase of the blink, beside elements too: there are no glyphs here.
  bool draw_caret(view* v, gool::graphics* gx, const text_position& p) override;

  // ---- What the plain editor has none of ----
  using richtext_ctl::can_indent;
  using richtext_ctl::can_unindent;
  using richtext_ctl::indent;
  using richtext_ctl::unindent;
  bool can_indent(view*, bookmark, bookmark) override { return false; }
  bool can_unindent(view*, bookmark, bookmark) override { return false; }
  bool indent(view*, bookmark, bookmark) override { return false; }
  bool unindent(view*, bookmark, bookmark) override { return false; }
  // Only where "spellcheck" asks for it.
  bool is_spell_check_enabled() override;
  // The lines are the element's own children: there is no content document to edit in.
  element* get_root() override { return element_; }
  // Scripts reconcile into a read-only editor as into any element.
  element* get_target_element(element* e) override { return e && is_readonly(e) ? e : nullptr; }

private:
  // A change no action recorded: the history would replay paths into the old lines.
  void changed_unrecorded(view* v);
  void remove_all_lines(view* v);
  // A new line element holding the text.
  element_handle make_line(tool::wchars chars) const;
  // A line element's text node, when it is a `text` element with one first.
  static text* text_of_line(element* line);
  // Where in the line (its text node t, or none) a selection end lies.
  static int32_t position_in(const bookmark& b, element* line, text* t);
  // The first line's first caret stop, else its start.
  bookmark first_line_stop(view* v) const;
  // The line element a position lies in; null outside the lines.
  element* line_of(const bookmark& b) const;
  // A position on a line element goes into the line's text node, one made when it has none.
  void give_text_node(view* v, action* a, bookmark& at);
  // The characters between the two positions taken out, line by line: the first line keeps
  // its text node, the end's line goes and what followed the end joins the first. Answers
  // where the range began.
  bookmark delete_lines_range(view* v, action* a, bookmark start, bookmark end);
  // The position of an offset in a line's text, its end from the length on.
  static bookmark in_line_text(text* t, int32_t offset);
  // The line broken at the position, which lies in it: at its end an empty line opens after
  // it, at its start before it, elsewhere it is split. Answers where the next line's text
  // begins.
  bookmark break_line_at(view* v, action* a, element* line, bookmark at);
  // A copy of the line holding an empty text, put before or after it.
  element* put_empty_line(view* v, action* a, element* line, bool after);

  tool::handle<request> load_request_;
};

class plaintext_ctl_factory : public ctl_factory {
public:
  plaintext_ctl_factory() : ctl_factory("plaintext") {}
  tool::handle<ctl> create(element*) override { return new plaintext_ctl(); }
};

// Registers the factory under the name "plaintext".
void register_plaintext_behavior(const char* name);

}  // namespace html::behavior
