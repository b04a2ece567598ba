// The plain-text editors: the text area (many lines), the edit (one line) and the password (one
// line, masked). They share one engine: the text lives in a text node of the element, the caret
// and the selection in the control's selection context; typed text passes the character filter
// and the length limit, every change is announced as "changing" and "change" and recorded for
// undo. Editing works on character indices of the editable text; the bookmarks of the selection
// are made from them after every change.
#pragma once

#include "html/behaviors/char_filter.h"
#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"
#include "html/layout/selection_ctx.h"
#include "tool/text/spell_checker.h"

namespace html {
class event;
class text;
}  // namespace html

namespace html::behavior {

namespace control_type {
enum : int { edit = 2, textarea = 11, password = 13 };
}

// Change reasons of "changing" and "change".
namespace change_reason {
enum : int { insertion = 0, ime_commit = 1, char_deletion = 2, selection_deletion = 3, undo = 4 };
}

class textarea_ctl;

// An editor's selection context, made with the control and kept by it; the text layout paints
// with its colours and its caret.
class editor_selection : public selection_ctx {
public:
  explicit editor_selection(textarea_ctl* o) : owner(o) {}
  gool::argb get_caret_color(view* v) override;
  gool::argb get_selection_background(view* v) override;
  gool::argb get_inactive_selection_background(view* v) override;
  gool::argb get_selection_color(view* v) override;
  bool draw_caret(view* v, gool::graphics* gx, const text_position& p) override;
  bool accepts_element(element* e) override;
  element* get_root_element() override;
  // The ends go to the editor's text as character indices (textarea_script.cpp).
  bool select(view* v, bookmark to_caret, bookmark to_anchor) override;
  // Cleared when the control goes.
  textarea_ctl* owner;
};

class textarea_ctl : public ctl {
public:
  // One undo record: an insertion (kind 0) or a removal (kind 1) at a character index. A removal
  // merged backwards keeps its characters reversed, so that each further character is appended.
  struct e_state : tool::resource {
    tool::array<char16_t> text;
    int start = 0;
    int end = 0;
    int kind = 0;
    bool reversed = false;
    tool::handle<e_state> companion;
    tool::handle<e_state> older;
    tool::ustring text_in_order() const;
  };

  explicit textarea_ctl(tool::chars name);
  ~textarea_ctl() override;

  // ---- The control ----
  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type::textarea; }
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  bool on_timer(view* v, element* e, uint64_t key, uint32_t kind) override;
  bool get_intrinsic_width(view* v, element* e, int& out) override;
  bool get_intrinsic_height(view* v, element* e, int& out) override;
  bool draw_content(view* v, gool::graphics* gx, element* e, gool::point origin) override;
  bool is_focusable(const element* e) const override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  bool set_text(view* v, element* e, tool::wchars text) override;
  bool get_text(view* v, element* e, tool::ustring& out) override;
  bool get_caret_rect(view* v, element* e, gool::rect& out) override;
  int get_text_input_kind() override;
  bool get_text_input_scope(element* e, tool::ustring& out) override;
  int is_empty(const element*) const override { return empty_ ? 1 : 0; }
  selection_ctx* get_selection_ctx() override { return selection_.ptr(); }
  element* get_target_element(element* e) override { return e; }
  bool call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                           tool::value& out) override;
  // The script class "textarea" (textarea_script.cpp).
  void* get_passport(view* v, element* e) override;
  tool::ustring get_text_before_caret() override;
  tool::ustring get_text_after_caret() override;
  tool::ustring get_selected_text() override;
  bool set_selection_range(int start, int end) override;
  bool delete_around_caret(int before, int after) override;
  bool set_composition_range(int start, int end) override;
  void on_locale_changed(view* v, element* e) override;

  // ---- Input (textarea_input.cpp) ----
  bool on_key(view* v, element* e, event& ev) override;
  bool on_mouse(view* v, element* e, event& ev) override;
  bool on_focus(view* v, element* e, event& ev) override;
  bool on_event(view* v, element* e, event& ev) override;
  bool on_command(view* v, element* e, event& ev) override;
  // Ctrl with the left or the right Shift: the text runs left to right or right to left.
  bool switch_direction(view* v, bool to_rtl);

  // ---- Drag and drop of text (textarea_drag_drop.cpp) ----
  bool on_exchange(view* v, element* e, event& ev) override;
  // The selected text dragged out: moved (its selection then deleted) or copied, by what the
  // drop took; a read-only editor offers only a copy, a password nothing.
  void drag_selected_text(view* v);
  // The drop caret at the index, none when negative.
  void show_drop_caret(view* v, int at);
  // Whether the text would go in whole, past the filter and within the limit.
  bool takes_whole(tool::wchars text, bool replacing_selection);

  // ---- What the selection context paints with ----
  gool::argb get_caret_color(view* v);
  gool::argb get_selection_background(view* v);
  gool::argb get_selection_color(view* v);
  bool draw_caret(view* v, gool::graphics* gx, const text_position& p);
  element* editor_element() const { return element_; }

  // ---- What the kinds differ in ----
  virtual bool is_standalone() const { return true; }
  virtual bool is_multiline() const { return true; }
  virtual bool can_copy() const { return true; }
  // The editable text (the password's real text).
  virtual tool::wchars text_slice() const;
  // The text shown changed: the password rebuilds its mask; all re-lay the element out.
  virtual void refresh_text(view* v);
  // The units [start, start + inserted) of the text shown replaced `removed` units: only the
  // paragraphs they lie in are laid out again where the text's layout can take them alone.
  virtual void refresh_edited_text(view* v, int start, int removed, int inserted);

  // ---- Editing (textarea_editing.cpp); indices count UTF-16 units of the editable text ----
  int text_length() const { return int(text_slice().length); }
  int caret_index() const;
  int anchor_index() const;
  // The earlier and the later end of the selection.
  int selection_start() const;
  int selection_end() const;
  bool has_selection() const { return selection_start() != selection_end(); }
  bool in_selection(int at) const { return has_selection() && at >= selection_start() && at < selection_end(); }
  // Anchor and caret at those indices (clamped, moved off the middle of a surrogate pair).
  void select(view* v, int anchor_at, int caret_at);
  bool accepts_char(char16_t c, bool beep);
  // Removes what the filter refuses; true when something remains.
  bool filter_text(tool::array<char16_t>& text);
  bool insert_char(view* v, char16_t c);
  // Inserts at the index (the caret when negative); replace deletes the selection first.
  bool insert_text(view* v, tool::wchars text, int at, bool replace, int reason = change_reason::insertion);
  // Deletes the selection, or one character backwards (-1) or forwards (+1).
  bool delete_selection_or_char(view* v, int direction);
  bool move_caret(view* v, int kind, bool extend);
  // Scrolls the element so that the caret shows, once the view runs its posted work.
  void scroll_caret_into_view(view* v);
  // The caret at the point of the element's box, extending the selection when asked.
  void set_caret_at_point(view* v, gool::point p, bool extend);
  int index_at_point(view* v, gool::point p);
  // The event's point in the element's box.
  gool::point element_point(view* v, const event& ev) const;
  // The word (or with line, the line) around the caret selected.
  void select_word_or_line(view* v, bool line);
  bool editable() { return element_ && is_editable(element_); }
  // Compositions reach the editor unless it is read-only or its "noime" setting is true.
  bool is_ime_enabled();
  int length_limit() const;
  // The element settings are read from: a CAPTION's come from its owner.
  element* settings_element() const;

  // ---- Undo, commands and the clipboard (textarea_undo.cpp) ----
  bool undo(view* v);
  bool can_undo() const { return !undo_.is_null(); }
  bool cut(view* v);
  bool copy(view* v);
  bool paste(view* v);
  bool paste_text(view* v, tool::wchars text);
  bool select_all(view* v);
  // Anchor at start, caret at end, both clamped to the text; a negative index clears the
  // selection and scrolls the element to its origin (textarea_script.cpp).
  bool select_range(view* v, int start, int end);
  // The character index a position of the element stands for: its place in the text, the
  // element's own first position 0 and its others the end; a position elsewhere inside 0.
  int index_of_position(const bookmark& b) const;
  // The text inserted at the end, where the caret goes.
  void append_text(view* v, tool::wchars text);
  // Both ends at no position.
  void clear_selection(view* v);
  // An editing command queried (exec false: answers through the event) or executed.
  bool do_command(view* v, tool::wchars name, bool exec, const tool::value& data, int& state);

  // ---- Events ----
  void notify_changed(view* v, int reason);
  // "changing" with the text about to go in; a handler may leave another text in its data.
  void notify_changing_text(view* v, int reason, tool::ustring& text);
  bool notify_changing(view* v, int reason);
  bool is_spellcheck_enabled() const;
  void schedule_spellcheck(view* v);
  void run_spellcheck(view* v);
  // The run of "misspell" marks at the caret, as character indices.
  bool misspelled_word_at_caret(int& start, int& end) const;
  // The context menu opens at the caret, with the proposals for a misspelled word on top.
  void prepare_context_menu(view* v, event& ev);

  // ---- The pending input-method composition: shown as the second painted range ----
  bool remove_composition(view* v);
  bool commit_composition(view* v);
  // The composition's text at the caret, with its target clause (first and last character, -1
  // for none) and the caret within it (outside the text: at its end).
  void set_composition(view* v, tool::wchars text, int clause_first = -1, int clause_last = -1, int caret_at = -1);
  // Marks the characters [start, end) as the composition, without its clause.
  void mark_composition(int start, int end);
  bool finish_composition() override;

  // ---- The caret's blinking ----
  void start_blinking(view* v);
  void stop_blinking(view* v);
  bool is_caret_visible();
  int blink_phase = 0;

protected:
  friend struct undo_group;
  // The text node that holds what is shown, made when missing.
  text* text_node() const;
  // The element's content becomes the editor's text node(s), keeping the text.
  void establish_content(view* v);
  // Replaces the characters [start, end) by text, recording undo when asked; the low-level
  // change under every edit.
  void replace_range(view* v, int start, int end, tool::wchars text, bool record);
  void record_insertion(int at, tool::wchars text);
  void record_removal(int start, int end, tool::wchars removed);
  // The shown text's index of an index of the editable text, and back.
  virtual int shown_index(int i) const { return i; }
  virtual int editable_index(int shown) const { return shown; }
  // Changes the editable text's units; the password changes its real text.
  virtual void store_replace(int start, int end, tool::wchars text);
  bookmark bookmark_at(int index) const;
  int index_of(const bookmark& b) const;
  void refresh_area(view* v);
  void update_empty_state(view* v);
  void beep() const;

  tool::string name_;
  tool::handle<editor_selection> selection_;
  // The selection's ends and state, named as the control uses them.
  bookmark& anchor;
  bookmark& caret;
  bookmark& highlight_start;
  bookmark& highlight_end;
  int32_t& caret_x;
  int32_t& caret_y;
  int32_t& type;
  element* element_ = nullptr;
  int mouse_state_ = 255;
  bool scroll_pending_ = false;
  bool empty_ = true;
  tool::handle<e_state> undo_;
  tool::handle<tool::spell_checker> spell_checker_;
  // The composition's characters [start, end); start -1 without one.
  int composition_start_ = -1, composition_end_ = -1;
};

class edit_ctl : public textarea_ctl {
public:
  using textarea_ctl::textarea_ctl;
  int get_type() const override { return control_type::edit; }
  bool attach(view* v, element* e) override;
  bool get_intrinsic_width(view* v, element* e, int& out) override;
  bool get_intrinsic_height(view* v, element* e, int& out) override;
  // The script class "edit", of the password too (textarea_script.cpp).
  void* get_passport(view* v, element* e) override;
  bool is_standalone() const override { return standalone; }
  bool is_multiline() const override { return false; }
  bool standalone = false;
};

class password_ctl : public edit_ctl {
public:
  using edit_ctl::edit_ctl;
  int get_type() const override { return control_type::password; }
  bool attach(view* v, element* e) override;
  bool can_copy() const override { return false; }
  bool get_value_text(view* v, element* e, tool::ustring& out) override;
  tool::wchars text_slice() const override { return real_.to_slice(); }
  void refresh_text(view* v) override;
  // The mask is made again whole.
  void refresh_edited_text(view* v, int, int, int) override { refresh_text(v); }
  char16_t mask_char() const;

protected:
  int shown_index(int i) const override;
  int editable_index(int shown) const override;
  void store_replace(int start, int end, tool::wchars text) override;
  tool::array<char16_t> real_;
};

using textarea_ctl_factory = named_ctl_factory<textarea_ctl>;
using edit_ctl_factory = named_ctl_factory<edit_ctl>;
using password_ctl_factory = named_ctl_factory<password_ctl>;

// The maker of the rows "textarea", "edit" and "password".
void register_text_behaviors(const char* name);

}  // namespace html::behavior
