// The selection context: anchor and caret of a selection in a document, its type (caret, text
// range, one element as a whole), its text and its ranges. The editing controls build on it;
// it also stands alone.
#pragma once

#include "html/dom/bookmark.h"
#include "gool/color.h"
#include "html/dom/element.h"
#include "html/dom/text_position.h"
#include "tool/containers/array.h"
#include "tool/resource.h"
#include "tool/text/string.h"

namespace html {

class view;
class style;

struct bookmark_range {
  bookmark start, end;
};

class selection_ctx : public virtual tool::resource {
public:
  enum selection_kind : int32_t { type_none = 0, type_caret, type_text, type_element, type_cells, type_unknown = INT32_MIN };

  // (anchor, caret) when anchor <= caret, else (caret, anchor).
  bookmark_range normalized_range() const;
  // Moves the caret, and the anchor with it unless keep_anchor; an invalid position clears
  // both unless keep_anchor.
  virtual void set_caret(view* v, bookmark b, bool keep_anchor);
  virtual int selection_type(view* v);
  // Selection colours (ARGB). The plain context has black, and white for the second
  // background; the editing controls take theirs from their style (colors_from_style).
  virtual gool::argb selection_back_color(view* v);
  virtual gool::argb selection_back_color_2(view* v);
  virtual gool::argb selection_text_color(view* v);
  virtual gool::argb caret_color(view* v);
  struct colors {
    gool::argb back = 0xff000000, back_2 = 0xFFFFFFFF, text = 0xff000000, caret = 0xff000000;
  };
  // "text-selection-background-color", "text-selection-color" and "text-selection-caret-color"
  // where set; the second background is the first at half alpha (127).
  static colors colors_from_style(const style* s);
  // The units of the selected caret stops: characters of text, 0 for elements.
  tool::ustring get_selected_text(view* v);
  bookmark_range range_at(view* v, int index);

  // ---- Painting: the colours text blocks paint a selection in (the selection colours above
  // unless overridden), and the caret hook ----
  virtual gool::argb get_selection_background(view* v) { return selection_back_color(v); }
  virtual gool::argb get_inactive_selection_background(view* v) { return selection_back_color_2(v); }
  virtual gool::argb get_selection_color(view* v) { return selection_text_color(v); }
  virtual gool::argb get_caret_color(view* v) { return caret_color(v); }
  // Draws the caret at a text position (graphics coordinates); the plain context draws none.
  virtual bool draw_caret(view*, gool::graphics*, const text_position&) { return false; }
  // Whether the element's text is painted with this selection; the plain context takes all.
  virtual bool accepts_element(element*) { return true; }
  // A drop caret alone counts: it is painted in a block the selection has not reached.
  bool has_valid_position() const { return caret.is_live() || anchor.is_live() || alt_caret.is_live(); }
  // The element a control's selection belongs to, whose positions alone it takes; the plain
  // context belongs to none and takes any.
  virtual element* get_root_element() { return nullptr; }
  // No node (a cleared end), or a node inside the root element.
  bool accepts_position(const bookmark& b) { return !b.target || !get_root_element() || b.target->is_inside(get_root_element(), true); }
  // Caret and anchor from two positions (selection_queries.cpp): with a live anchor other than
  // the caret, the caret is set at the anchor and extended to the caret position; otherwise the
  // selection collapses at the caret. A position outside the root element changes nothing and
  // answers false, so that an editor's next edit stays inside its own text.
  virtual bool select(view* v, bookmark to_caret, bookmark to_anchor);
  // first <= b < last of the ordered ends; for a cell selection, inside one of the cells.
  virtual bool contains_position(view* v, const bookmark& b);
  // The elements below the selection's common ancestor that match the selector and lie wholly
  // inside it, in document order; the first of them, or null.
  virtual element* find_first_in_selection(view* v, tool::wchars selector);
  virtual void find_all_in_selection(view* v, element_list& out, tool::wchars selector);
  // The table cell the selection is in: a cell selection's one cell, else the cell around the
  // caret's element when the anchor is in the same one (or not live); null otherwise.
  element* caret_element(view* v);
  // A cell selection over more than one row or more than one column.
  bool has_selection(view* v);
  // The selection starts at or before the element's start and ends at or after its end.
  virtual bool contains_element(element* e) {
    bookmark_range r = normalized_range();
    return e && r.start.is_live() && r.end.is_live() && r.start <= e->make_start_position() &&
           e->make_end_position() <= r.end;
  }

  bookmark anchor, caret, alt_caret;
  bookmark highlight_start, highlight_end;
  // Inside the second range, the input method's target clause, underlined thicker.
  bookmark clause_start, clause_end;
  int32_t caret_x = 0, caret_y = 0;
  int32_t type = type_unknown;
  // A cell selection: its table and row group, and the rows and columns it spans (first and
  // last of each, in the row group's grid).
  element_handle table, section;
  int32_t first_row = 0, last_row = 0, first_column = 0, last_column = 0;
  // The elements that carry the selected state.
  element_list selected;

private:
  // Gives the selected state to the new list and takes it from the elements that left it.
  void select_elements(view* v, element_list& next);
  int compute_type(view* v);
  // The cells of one table body spanned by caret and anchor; false when they are not in one.
  bool select_cells(view* v, element_list& next);
};

}  // namespace html
