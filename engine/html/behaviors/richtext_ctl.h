// The rich-text editor: the selectable area that edits. It keeps the content it edits (the
// element itself until content is loaded), the undo history with the saved point, the span
// formatting chosen at a collapsed caret and what it offers its content document, and answers
// the edits' context with a selection that never leaves the editing root.
#pragma once

#include <cstdint>
#include <utility>

#include "gool/path.h"
#include "html/behaviors/action_stack.h"
#include "html/behaviors/htmlarea_ctl.h"
#include "html/behaviors/selection_walkers.h"
#include "html/behaviors/table_edits.h"
#include "html/dom/document.h"
#include "tool/text/spell_checker.h"

namespace gool {
class application;
class image;
}

namespace html {
class event_exchange;
}

namespace html::clipboard {
class data;
class html_item;
}  // namespace html::clipboard

namespace html::behavior {

namespace control_type {
enum : int { richtext = 20 };
}

// Span tags chosen while the caret was collapsed, for the next inserted text: tags to add, and
// groups of alternative tags to remove.
struct pending_spans {
  tool::array<uint32_t> pending_add;
  tool::array<tool::array<uint32_t>> pending_remove;

  bool is_empty() const { return pending_add.is_empty() && pending_remove.is_empty(); }
  void clear() {
    pending_add.clear();
    pending_remove.clear();
  }
};

class richtext_ctl : public htmlarea_ctl, public variables_provider {
public:
  richtext_ctl();
  ~richtext_ctl() override;

  // ---- Spelling and the context menu (richtext_spelling.cpp) ----
  // Off while "spellcheck" reads false ("false", "no", "off") or the editor is read-only.
  virtual bool is_spell_check_enabled();
  // The content checked 400 ms from now (timer 6) when enabled; always true.
  bool schedule_spell_check(view* v);
  // The content re-marked by the checker of the element's "lang", else of the view's locale.
  void spell_check_timer(view* v);
  static constexpr uint64_t spell_check_timer_id = 6;
  // Checks again after each change and language switch; fills the context menu (placed at the
  // caret when opened by the keyboard) with the proposals for the misspelled word at the
  // caret, which it selects, and enables "li.table-operations" in a table; a chosen proposal
  // replaces the word as "insert text".
  bool on_event(view* v, element* e, event& ev) override;
  tool::chars context_menu_url() const override { return tool::chars("trovex:menu-richtext.htm"); }
  // The checker in use; made by the first check.
  tool::handle<tool::spell_checker> spell_checker;

  // ---- Commands and their keys (richtext_commands.cpp, richtext_shortcuts.cpp) ----
  // A query stores the command's state (bit 1 on, bit 2 unavailable) and answers whether the
  // editor handled it; a run answers the operation's result. Other names go to the area.
  bool on_command(view* v, element* e, event& ev) override;
  // The format and edit shortcuts while the element has the focus; other keys go to the area.
  bool on_key_down(view* v, element* e, event& ev) override;

  // ---- The control (richtext_ctl.cpp) ----
  int get_type() const override { return control_type::richtext; }
  bool attach(view* v, element* e) override;
  // The element restyled at once, its content measured again when it clips.
  void prepare_host(view* v, element* e);
  // The element stops being an editing host, then the area lets it go.
  void detach(view* v, element* e) override;
  bool is_readonly(element* e) override { return ctl::is_readonly(e); }
  // The editor's content is its own: no target for scripts to reconcile into.
  element* get_target_element(element*) override { return nullptr; }
  int get_text_input_kind() override { return element_ && !is_readonly(element_) ? 1 : 0; }
  // Empty with no children, or with one that is blank text or an element that reports itself
  // empty.
  int is_empty(const element* e) const override;
  void* get_passport(view* v, element* e) override;
  const media_var_table& get_variables() override { return media_vars; }

  // ---- The editing root and the selection in it (richtext_ctl.cpp) ----
  // The loaded content's body, else the element.
  element* get_root() override { return content_root ? content_root.ptr() : element_; }
  // Clears the pending spans; a position that is not strictly inside the root, or lies before
  // the start of its node, is dropped, so there is no caret rather than one outside the content.
  bool select(view* v, bookmark to_caret, bookmark to_anchor) override;

  virtual bool delete_prefers_right() const { return true; }
  virtual bool is_plain_text() const { return false; }
  // Compositions reach the editor unless it is read-only or the element has "noime".
  virtual bool ime_allowed(element* e);
  virtual bool can_cut(view*) { return element_ && is_editable(element_) && can_copy(); }
  bool is_modified() const { return history.is_modified(); }
  // The element's first element child when that is a document, else null.
  element* content_document() const;
  // After an edit that may have taken out the nodes the selection lay in: an end that is no
  // longer inside the root collapses the selection at the fallback (none when that is not
  // inside either).
  void keep_selection_in_content(view* v, const bookmark& fallback);

  // ---- Looking at the selection, and rows at a row boundary (richtext_walkers.cpp) ----
  bool for_each_selected_range(view* v, element_visit visit);
  element* find_span_element(view* v, tag_list tags, const attribute_list& wanted);
  // Below the editor's element.
  element* find_element_by_selector(view* v, tool::wchars selector);
  bool collect_elements_by_selector(view* v, tool::wchars selector, element_list& out);
  // Whether a group of tags to remove, the newest first, shares a tag with the list.
  bool pending_remove_contains_any(tag_list tags) const;
  bool insert_row_at_boundary(view* v, bookmark position);

  // ---- Table editing (richtext_tables.cpp) ----
  // Each works on the cell selection when it spans more than one cell, else on the cell the
  // caret is in; the steps "merge cells", "insert row", "insert column", "delete rows",
  // "delete cols" and "split cells". False, with nothing changed, without a table to work on.
  virtual bool merge_cells(view* v);
  bool insert_table_row(view* v, bool after);
  bool insert_table_column(view* v, bool after);
  bool delete_table_rows(view* v);
  bool delete_table_columns(view* v);
  bool split_cells(view* v);
  // The bodies of those steps, recording into the action; the new row's or column's cells
  // selected, or the caret moved out of what was deleted.
  virtual bool insert_row(view* v, action* a, bool after);
  virtual bool insert_column(view* v, action* a, bool after);
  bool delete_rows(view* v, action* a);
  bool delete_columns(view* v, action* a);
  bool split_selected_cells(view* v, action* a);

  // ---- Range deletion (richtext_deletion.cpp) ----
  // Inside the open action, when both ends lie in one editing container: the caret and anchor
  // cleared, the range deleted; answers the caret that replaces it. Otherwise a beep and the
  // invalid bookmark, nothing deleted.
  virtual bookmark delete_range_in_container(view* v, action* a, bookmark start, bookmark end, bool prefer_right);
  // The action "delete range", its result selected collapsed; invalid when nothing was deleted
  // or a check failed (what was done by then is committed, and it beeps).
  bookmark run_delete_range(view* v, bookmark start, bookmark end, bool prefer_right);
  // A selection that is not collapsed deleted as the action "delete range", before a
  // composition is inserted; false when it is collapsed.
  bool delete_selection_for_composition(view* v);

  // ---- Characters (richtext_char_deletion.cpp) ----
  // Backspace (forward false) or Delete at a collapsed caret: a character of one text taken
  // out, joining the newest step when that took the one beside it the same way ("change" with
  // reason 6); across the edge of two text blocks they join as "delete range"; with no caret
  // stop at all the whole content goes. Answers the caret, invalid when nothing lay that way.
  bookmark delete_character(view* v, bookmark at, bool forward);
  // Backspace and Delete over the selection; Delete does nothing in a cell selection.
  bool delete_backward(view* v) { return delete_at_selection(v, false); }
  bool delete_forward(view* v) { return delete_at_selection(v, true); }

  // ---- Elements, soft breaks and paragraph splits (richtext_block_inserts.cpp) ----
  // The range deleted, the element put at the position (a block or table part into the
  // nearest block, anything else into the position's element, split up to it), the caret
  // after it: the step "insert element". An element that has a parent already is refused.
  bool insert_element(view* v, bookmark start, bookmark end, element_handle e);
  // Shift+Enter: a line feed at the end of preformatted text, else a br.
  bool insert_soft_break(view* v, bookmark start, bookmark end);
  // Ctrl+Enter: Enter in a paragraph, heading or quote; an empty p at either end of another
  // text block, else its line wrapped into a p; a row between rows.
  bool split_paragraph(view* v, bookmark start, bookmark end);

  // ---- Block tags and containers (richtext_block_format.cpp) ----
  // The text blocks of the range that lack the tag take it (an editing container or a
  // generated block gets a new element of the tag around its content); with apply false only
  // whether there is one.
  bool morph_selected_blocks(view* v, action* a, bookmark start, bookmark end, uint32_t tag, bool apply);
  // As the step "morph blocks"; with apply false no step is made.
  bool morph_blocks(view* v, bookmark start, bookmark end, uint32_t tag, bool apply);
  // The blocks of the range go into containers of the tag ("apply block"), or the range itself
  // when it lies straight in its editing container ("wrap block").
  bool wrap_block(view* v, bookmark start, bookmark end, uint32_t tag);
  // Into the previous sibling when that has the tag, else retagged (allow_morph, a text block),
  // else into a new element of the tag in its place.
  void wrap_block_into(view* v, action* a, element* e, uint32_t tag, bool allow_morph);
  // The elements of the tag around the range, below their block containers, lifted out: the
  // step "reset block".
  bool reset_block(view* v, bookmark start, bookmark end, uint32_t tag);

  // ---- Lists and indentation (richtext_lists.cpp) ----
  // The selected blocks become items of a list of the tag ("apply list"): the list before or
  // after them when it has the tag, else a new one with the attributes.
  bool apply_list(view* v, uint32_t list_tag, const attribute_list& attributes);
  bool make_list(view* v, action* a, uint32_t list_tag, const attribute_list& attributes);
  // The body of "remove list": the selected items of such a list lifted out of it.
  bool remove_list(view* v, action* a, uint32_t list_tag);
  // The plain-text editor has none of these: it answers false.
  virtual bool can_indent(view* v, bookmark start, bookmark end);
  virtual bool can_unindent(view* v, bookmark start, bookmark end);
  virtual bool indent(view* v, bookmark start, bookmark end);
  virtual bool unindent(view* v, bookmark start, bookmark end);
  bool can_indent(view* v) { return can_indent(v, caret, anchor); }
  bool can_unindent(view* v) { return can_unindent(v, caret, anchor); }
  bool indent(view* v) { return indent(v, caret, anchor); }
  bool unindent(view* v) { return unindent(v, caret, anchor); }
  // An item goes into a list nested in the item before it; any other block into a quote, or
  // becomes one (allow_morph, a text block). False when nothing changed.
  bool indent_block(view* v, action* a, element* e, bool allow_morph);

  // ---- Preformatted blocks (richtext_pre.cpp) ----
  // The selected text blocks become one pre of their text, white space flattened, selected
  // whole ("apply pre"); pre blocks around the selection become a p a line ("remove pre").
  bool apply_pre(view* v);
  bool remove_pre(view* v);
  // The selection's text blocks share one layout parent.
  bool can_toggle_pre(view* v);
  // From the index on: no-break spaces, CR and LF become spaces, and a run of white space
  // shrinks to its last character.
  static void flatten_white_space(tool::array<char16_t>& text, size_t from);
  // The pre's lines as paragraphs in its place: the first and the last.
  std::pair<element_handle, element_handle> pre_to_paragraphs(view* v, action* a, element* pre);

  // ---- List, pre and block toggles (richtext_toggles.cpp) ----
  // make (no item of the kind, or no pre, around the selection) applies, else removes; the
  // selection is set again after a change.
  bool toggle_list(view* v, uint32_t list_tag, const attribute_list& attributes, bool make);
  bool toggle_pre(view* v, bool make);
  // Over the elements reset_block looks at: 255 when they lie in more than one block
  // container before an element of the tags with the attributes is found below its
  // container, 1 when one is found, else 0.
  int block_toggle_state(view* v, tag_list tags, const attribute_list& attributes);

  // ---- Span commands (richtext_span_commands.cpp) ----
  // A span of the tag with the attributes, after any of the tag was removed (two steps then).
  bool apply_span_command(view* v, uint32_t tag, const attribute_list& attributes);
  // Removes spans of the tags when one is around the selection or pending, else applies the
  // first tag.
  bool toggle_span(view* v, tag_list tags, const attribute_list& attributes);
  // The element of the tag around the selection pulled out; false without one.
  bool pull_element_command(view* v, uint32_t tag);
  // remove_spans as the action "remove spans".
  bool run_remove_spans(view* v, tag_list tags, const attribute_list& attributes);
  bool run_apply_span(view* v, uint32_t tag, const attribute_list& attributes);

  // ---- Typed and pasted text (richtext_text_input.cpp) ----
  // The range replaced by the text, its pending spans applied; the new caret selected. Typing
  // at the end of the run the newest undo step inserted joins that step instead (the given
  // action stays empty); at a row boundary a row is inserted instead. False when the range
  // does not lie in the root.
  virtual bool input_text(view* v, action* a, bookmark start, bookmark end, tool::wchars chars);
  // input_text as the action "insert text".
  bool run_input_text(view* v, bookmark start, bookmark end, tool::wchars chars);

  // ---- Enter (richtext_breaks.cpp) ----
  // The range replaced by a break, as its own step "insert break" (reason 7); at a row
  // boundary a row is inserted instead. False when the range does not lie in the root.
  virtual bool insert_break(view* v, action* a, bookmark start, bookmark end);
  // insert_break as the action "insert break".
  bool insert_break_at(view* v, bookmark start, bookmark end);
  // Splits at the position up to the container and moves the inline run around the split into
  // a new p, the position to its start.
  element* wrap_run_in_paragraph(view* v, action* a, element* container, bookmark& position);

  // ---- Pasted HTML and images (richtext_import.cpp) ----
  // The UTF-8 markup (up to 64 MiB) parsed apart and its fragment put in at the position, else
  // at the selection (deleted first), inside the open action; the new caret selected. With the
  // clipboard item it came from, "pastehtml" lets the page's handlers take the paste (true,
  // nothing inserted) or hand over another fragment. False when nothing could go in.
  virtual bool import_html(view* v, action* a, tool::bytes markup, bookmark position, clipboard::html_item* item);
  // "pasteimage" first; then the image as a data URL in one img, as the action "insert html".
  virtual bool paste_image(view* v, gool::image* image, bookmark position);
  // import_html as the action "insert html".
  bool run_insert_html(view* v, tool::bytes markup, bookmark position, tool::handle<clipboard::html_item> item);

  // ---- Typed characters and compositions (richtext_input.cpp) ----
  // A character above 31 (but 127) typed at the selection; a running composition goes first.
  bool on_key_char(view* v, element* e, event& ev) override;
  bool on_ime_composition(view* v, element* e, event& ev) override;
  bool on_ime_result(view* v, element* e, event& ev) override;
  // The selection collapsed at a live position first, then the text typed over the selection.
  bool insert_text_at(view* v, tool::wchars chars, bookmark at);
  // The composition's text shown at the caret, unrecorded; the caret at its end, or the
  // cursor's number of characters into it.
  bool show_composition(view* v, tool::wchars chars, int32_t cursor);
  // Into the position's text node, spaces as no-break spaces in the rich editor; the position
  // after the last character put in.
  bookmark insert_composition_chars(view* v, bookmark at, tool::wchars chars);
  // The composition's text taken out again, the caret where it began; false when read-only.
  virtual bool cancel_composition(view* v);
  // Around the composition's text while one runs; both invalid otherwise.
  bookmark composition_start, composition_end;

  // ---- Cut and paste (richtext_clipboard.cpp) ----
  // A caret, an editable editor and text, HTML or an image on the clipboard.
  virtual bool can_paste();
  virtual bool paste(view* v);
  // The clipboard's text alone.
  bool paste_text(view* v);
  // The data's HTML, else its image, else its text, at the position (else the selection).
  virtual bool paste_data(view* v, const clipboard::data& d, bookmark at);
  // The selection copied, then deleted as one step.
  bool cut(view* v);

  // ---- Drops (richtext_drag_drop.cpp) ----
  bool on_exchange(view* v, element* e, event& ev) override;
  // The selection dragged out; moved into another editor, it is deleted here as one step.
  bool start_selection_drag(view* v, element* e, event& ev) override;
  // The drop caret shown at the position, none for an invalid one.
  bool set_drop_caret(view* v, bookmark at);

  // ---- The caret (richtext_caret.cpp) ----
  // Focused: shown and blinking when editable, else hidden; unfocused: none.
  void show_caret(view* v, bool focused) override;
  // The blink; false (the timer stops) once the editor lost the focus or holds a range. The
  // spelling timer runs the check once.
  bool on_timer(view* v, element* e, uint64_t key, uint32_t kind) override;
  // Text input for compositions as the editor allows them.
  bool on_focus(view* v, element* e, event& ev) override;
  gool::argb caret_color(view* v) override;
  bool draw_caret(view* v, gool::graphics* gx, const text_position& p) override;
  // The selection's bounds relative to the editor element; false without a selection.
  bool get_selection_rect(view* v, element* e, gool::rect& out) override;
  static constexpr int32_t no_caret_phase = int32_t(0x80000000u);
  // No caret, 1 and 2 the blink's hidden and shown phases, 3 a steady caret.
  int32_t caret_phase = no_caret_phase;
  // The glyphs of a caret beside an element (before, after) and at a block's corner (start,
  // end), in units of 1/96 inch, each placed by its hotspot; made on first use, and again for
  // graphics of another back end (a printer's), which draw only paths of their own.
  struct caret_glyph {
    int32_t hotspot_x = 0, hotspot_y = 0;
    tool::handle<gool::path> glyph;
    gool::application* made_by = nullptr;
  };
  caret_glyph caret_glyphs[4];
  // The element's style anew and the selection set again at the caret, after what it looks
  // like depends on changed (the locale).
  void restyle_and_reset_caret(view* v, element* e);
  void on_locale_changed(view* v, element* e) override { restyle_and_reset_caret(v, e); }

  // ---- Caret steps (richtext_caret_steps.cpp) ----
  // The next caret stop in the root that way; false, the bookmark as it was, at the end.
  virtual bool step_caret_forward(view* v, bookmark& b);
  virtual bool step_caret_backward(view* v, bookmark& b);

  // ---- Spans (richtext_spans.cpp) ----
  // Over the selection (each selected cell's whole content for a cell selection), selected
  // afterwards with the caret at its start; at a collapsed caret, pending for the next text.
  bool apply_span(view* v, action* a, uint32_t tag, const attribute_list& attributes);
  bool remove_spans(view* v, action* a, tool::slice<uint32_t> tags, const attribute_list& attributes);
  // The element's children take its place, selected, as one undo step; false for the root or
  // anything outside it.
  bool pull_element(view* v, element* e);
  // False when the tag is pending already; a pending removal of it is cancelled instead.
  bool add_pending_span(view* v, uint32_t tag);
  // False when a removal of one of the tags is pending; a pending addition of the first of
  // them is cancelled instead of recording the removal.
  bool remove_pending_spans(view* v, tool::slice<uint32_t> tags);

  // What the content document looks its variables up in.
  media_var_table media_vars;
  // The body of the content document; null until content is loaded.
  element_handle content_root;
  // The committed actions, the transaction's open action and the saved point.
  action_stack history;
  pending_spans pending;

  // ---- Loading, conversion and saving of the content (richtext_loading.cpp, richtext_saving.cpp) ----
  // The content arrives as a document of its own under the element: from "src" at attach, from
  // a request for the element, from markup, bytes or text; the history goes with a load.
  bool on_data_request(view* v, element* e, request* r) override;
  bool on_data_arrived(view* v, element* e, request* r) override;
  bool set_value(view* v, element* e, const tool::value& value) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  bool set_text(view* v, element* e, tool::wchars text) override;
  bool get_text(view* v, element* e, tool::ustring& out) override;
  bool set_html_bytes(view* v, element* e, tool::bytes bytes);
  // An empty editing root gets one empty TEXT line (true, the bookmark its start); otherwise an
  // invalid bookmark goes to the start of the content.
  virtual bool ensure_editable_content(view* v, bookmark& b);
  // The one empty TEXT line an empty root gets.
  static element_handle make_empty_line();
  // Replaces the content document by one parsed from the bytes (UTF-8 without a character set),
  // its "content-style" sheet applied inside only; the markup's U+0086 and U+0087 marks become
  // the selection, else the caret goes to the start.
  bool load_document(view* v, element* e, tool::chars url, tool::bytes bytes, tool::chars charset);
  // Starts loading the document at the (resolved) URL for the element.
  bool request_content(view* v, element* e, tool::chars url);
  // The element that holds what is serialised: the content document, else the element.
  element* serialization_root() const;
  // The document request the editor waits for.
  tool::handle<request> load_request;
  // The script class's loads, conversions and save; error values carry the scripts' exceptions.
  view* editor_view() const;
  tool::value load_source(const tool::value& a, const tool::value& b);
  bool load_empty();
  tool::ustring get_content_url() const;
  bool set_content_url(tool::wchars url);
  // The markup with the anchor's and the caret's offsets in it (undefined for an end it never
  // reaches), and the content URL.
  tool::value content_to_source();
  // Marks at the two offsets only when both lie in the markup and split no surrogate pair.
  tool::value source_to_content(const tool::value& markup, const tool::value& url, const tool::value& start, const tool::value& end);
  tool::value content_to_bytes() const;
  tool::value bytes_to_content(const tool::value& bytes, const tool::value& url);
  // Only with the file bit of the script features; false, the old file kept, unless every byte
  // reached the file.
  tool::value save_to_file(const tool::value& url);

protected:
  // The element's children replaced by what fill puts there, the history and the selection
  // starting again, the focus kept.
  bool refill_content(view* v, element* e, tool::function_ref<void()> fill);
  // The text appended to the newest step's insertion when the position is where it ends.
  bool continue_typing(view* v, const bookmark& at, tool::wchars chars);

private:
  void prepare_context_menu(view* v, element* menu, event& ev);
  // Where a paste goes: the position, or the selection deleted when the position is not given
  // or lies after it.
  bookmark settle_insertion_point(view* v, action* a, const bookmark& position, bookmark s, bookmark e);
  // At the start or end of a row, the pasted rows beside it; false elsewhere.
  bool insert_rows_at_boundary(view* v, action* a, element* source, bookmark& w);
  void insert_fragment_runs(view* v, action* a, node_list& nodes, bookmark& w);
  // Split at the position up to the limit and put the run there; the position after it.
  void insert_run_split(view* v, action* a, const node_list& run, element* limit, bookmark& w);
  // A selection end that a block step took out of the tree comes back at the start of the
  // element near it (the root's when that went too).
  void keep_selection_in_root(view* v, const element_handle& near);
  // A focus asked for by a control in the content goes to the editor; the caret is set first.
  bool takes_focus_request(view* v, event& ev);
  bool step_caret(view* v, bookmark& b, bool forward);
  // The glyph for the caret record, made by the graphics when it has none of their kind.
  const caret_glyph* caret_glyph_for(gool::graphics* gx, const text_position& p);
  // A stop inside the root, but for the edge of an inline element beside a text block.
  bool takes_caret_stop(view* v, const bookmark& b, bool forward);
  bool takes_dropped_kind(uint32_t kind) const;
  // A drag from this editor that would land inside its own selection.
  bool on_the_dragged_selection(const event_exchange& r, const bookmark& at) const;
  // The selection moved to the drop position: deleted there and the data put in where the
  // position then lies, as one step.
  bool move_dropped(view* v, const clipboard::data& d, bookmark at);
  bool delete_at_selection(view* v, bool forward);
  // Both ends name places of their nodes inside the root.
  bool ends_in_root(const bookmark& a, const bookmark& b);
  // The blocks of a range whose ends lie in the root; none otherwise.
  element_list blocks_to_indent(view* v, const bookmark& start, const bookmark& end);
  // Neither the block container the element stands in nor straight in it.
  bool stands_below_its_container(element* e);
  bool cell_selection_active() const;
  // The removal as the newest step's own when it takes the character beside the last one.
  bool extend_removal(view* v, node* t, int32_t start, int32_t end, bool forward, bookmark& out);
  // A text for the caret at the child index: the text before it, else the one there, else a
  // new empty one.
  bookmark text_place_at(view* v, action* a, element* holder, int32_t index);
  // A new paragraph like the caret's element before or after it (at its start or after its
  // last child), else an empty text before it; the caret goes into the new text.
  void open_paragraph_beside(view* v, action* a, bookmark& caret);
  // The inline formatting at the position before a break, with the pending spans added and
  // the pending removals taken out.
  tool::array<uint32_t> formatting_to_carry(view* v, const bookmark& at) const;
  // What of that the new caret's block lacks becomes pending there, so typing goes on as it was.
  void carry_formatting(view* v, tool::slice<uint32_t> carried);
  // The range operation over the selection or each selected cell, then the result selected.
  bool over_selection(view* v, tool::function_ref<void(bookmark&, bookmark&)> over);
};

// The "richtext" behavior's maker: a new rich-text editor.
class richtext_ctl_factory : public ctl_factory {
public:
  using ctl_factory::ctl_factory;
  tool::handle<ctl> create(element*) override { return new richtext_ctl(); }
};

}  // namespace html::behavior
