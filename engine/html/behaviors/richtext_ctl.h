// The rich-text editor: the selectable area that edits. It keeps the content it edits (the
// element itself until content is loaded), the undo history with the saved point, the span
// formatting chosen at a collapsed caret and what it offers its content document, and answers
// the edits' context with a selection that never leaves the editing root.
#pragma once

#include <cstdint>

#include "gool/path.h"
#include "html/behaviors/action_stack.h"
#include "html/behaviors/htmlarea_ctl.h"
#include "html/dom/document.h"
#include "html/markup/request.h"
#include "tool/text/spell_checker.h"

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

// A caret drawn at an element position: its glyph and the point of it that sits on the position.
struct caret_glyph {
  int32_t hotspot_x = 0;
  int32_t hotspot_y = 0;
  tool::handle<gool::path> glyph;
};

class richtext_ctl : public htmlarea_ctl, public variables_provider {
public:
  richtext_ctl();
  ~richtext_ctl() override;

  // ---- The control (richtext_ctl.cpp) ----
  int get_type() const override { return control_type::richtext; }
  bool attach(view* v, element* e) override;
  // The element stops being an editing host, then the area lets it go.
  void detach(view* v, element* e) override;
  bool is_readonly(element* e) override { return ctl::is_readonly(e); }
  int get_text_input_kind() override { return element_ && !is_readonly(element_) ? 1 : 0; }
  // Empty with no children, or with one that is blank text or an element that reports itself
  // empty.
  int is_empty(const element* e) const override;
  void* get_passport(view* v, element* e) override;
  const media_var_table& get_variables() override { return media_vars; }

  // ---- The editing root and the selection in it (richtext_ctl.cpp) ----
  // The loaded content's body, else the element.
  element* get_root() override { return content_root ? content_root.ptr() : element_; }
  // Clears the pending spans; a position that is not strictly inside the root is dropped, so
  // there is no caret rather than one outside the content.
  bool select(view* v, bookmark to_caret, bookmark to_anchor) override;

  virtual bool delete_prefers_right() const { return true; }
  virtual bool is_plain_text() const { return false; }
  // Compositions reach the editor unless it is read-only or the element has "noime".
  virtual bool ime_allowed(element* e);
  virtual bool can_cut(view*) { return element_ && is_editable(element_) && can_copy(); }
  bool is_modified() const { return history.is_modified(); }
  // The element's first element child when that is a document, else null.
  element* content_document() const;

  // What the content document looks its variables up in.
  media_var_table media_vars;
  // Only data of this request is taken as content.
  tool::handle<request> load_request;
  // The body of the content document; null until content is loaded.
  element_handle content_root;
  // The committed actions, the transaction's open action and the saved point.
  action_stack history;
  caret_glyph caret_glyphs[4];
  // Made by the first spelling check, for the editor's language.
  tool::handle<tool::spell_checker> spell_checker;
  pending_spans pending;
};

}  // namespace html::behavior
