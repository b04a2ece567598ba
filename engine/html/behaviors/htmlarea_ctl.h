// The selectable area: any element's content selected as text with the mouse and the keys, a
// caret that shows where a click landed and fades, copying and dragging of the selection, and
// the navigation commands. It never changes the content; the rich-text editors build on it.
#pragma once

#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/editing_actions.h"
#include "html/layout/selection_ctx.h"

namespace html {
class event;
}  // namespace html

namespace html::behavior {

namespace control_type {
enum : int { htmlarea = 12 };
}

class htmlarea_ctl;

// The area's selection, made with the control and kept by it; the layout paints the highlight
// with its colours and the caret through it.
class area_selection : public selection_ctx {
public:
  explicit area_selection(htmlarea_ctl* o) : owner(o) {}
  gool::argb get_caret_color(view* v) override;
  gool::argb get_selection_background(view* v) override;
  gool::argb get_inactive_selection_background(view* v) override;
  gool::argb get_selection_color(view* v) override;
  bool draw_caret(view* v, gool::graphics* gx, const text_position& p) override;
  element* get_root_element() override;
  bool select(view* v, bookmark to_caret, bookmark to_anchor) override;
  // Cleared when the control goes.
  htmlarea_ctl* owner;
};

class htmlarea_ctl : public ctl, public editing_ctx {
public:
  explicit htmlarea_ctl(tool::chars name);
  ~htmlarea_ctl() override;

  // ---- The control (htmlarea_ctl.cpp) ----
  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type::htmlarea; }
  bool is_atomic(const element*) const override { return false; }
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  bool on_timer(view* v, element* e, uint64_t key, uint32_t kind) override;
  bool on_method_call(view* v, element* e, method_params& call) override;
  bool draw_content(view* v, gool::graphics* gx, element* e, gool::point origin) override;
  bool is_focusable(const element* e) const override;
  bool is_readonly(element*) override { return true; }
  selection_ctx* get_selection_ctx() override { return selection_.ptr(); }
  element* get_target_element(element* e) override { return e; }
  element* area_element() const { return element_; }

  // ---- Selection and the fading caret (htmlarea_ctl.cpp) ----
  // Caret and anchor set (the anchor none or equal to collapse), the caret scrolled into view
  // and shown, "statechange" posted; false without an element or for positions outside it.
  virtual bool select(view* v, bookmark to_caret, bookmark to_anchor);
  virtual void show_caret(view* v, bool on);
  virtual void refresh_caret(view* v);
  virtual bool scroll_caret_into_view(view* v);
  // The caret's box grown by 3 pixels, in view coordinates; empty when the position is not
  // inside the area or has no text position.
  gool::rect caret_area(view* v, const bookmark& b) const;
  bool is_collapsed() const;
  // The caret colour with the fading alpha.
  virtual gool::argb caret_color(view* v);
  // The caret of the selection's painting, in its colour; false when nothing was drawn.
  virtual bool draw_caret(view* v, gool::graphics* gx, const text_position& p);
  selection_ctx::colors colors(view* v) const;
  int caret_alpha() const { return caret_alpha_; }

  // ---- What edits reach through the editing context (htmlarea_ctl.cpp) ----
  element* get_root() override { return element_; }
  element* root_for_node(node* n) override;
  element* root_for_bookmark(const bookmark& b) override;
  bool set_selection(view* v, const bookmark& to_caret, const bookmark& to_anchor) override { return select(v, to_caret, to_anchor); }
  bool move_caret_in_root(view* v, bookmark& b, int kind, gool::point at) override;
  bookmark get_caret() override { return caret; }
  bookmark get_anchor() override { return anchor; }

  // ---- Input (htmlarea_input.cpp) ----
  bool on_key(view* v, element* e, event& ev) override;
  bool on_mouse(view* v, element* e, event& ev) override;
  bool on_focus(view* v, element* e, event& ev) override;
  bool on_event(view* v, element* e, event& ev) override;
  // The built-in menu, unless the page's style names one.
  virtual tool::chars context_menu_url() const { return tool::chars("trovex:menu-selectable.htm"); }
  virtual bool on_key_down(view* v, element* e, event& ev);
  virtual bool on_key_char(view*, element*, event&) { return false; }
  virtual bool on_ime_composition(view*, element*, event&) { return false; }
  virtual bool on_ime_result(view*, element*, event&) { return false; }
  // The position under the pointer of a mouse or exchange record.
  bookmark position_under(view* v, const event& ev) const;

  // ---- Commands, copying and dragging (htmlarea_commands.cpp) ----
  bool on_command(view* v, element* e, event& ev) override;
  virtual bool select_all(view* v);
  virtual bool can_copy();
  virtual bool copy(view* v);
  virtual bool move_caret_by(view* v, int kind, bool extend);
  virtual bool start_selection_drag(view* v, element* e, event& ev);
  // A navigation command ("navigate:…") run; false for other names or a failed move.
  bool navigate(view* v, tool::wchars name, bool extend);
  // Moves b by the kind inside the area (laid out first when needed).
  bool move(view* v, bookmark& b, int kind, gool::point at = {});

protected:
  tool::string name_;
  tool::handle<area_selection> selection_;
  bookmark& anchor;
  bookmark& caret;
  element* element_ = nullptr;
  int caret_alpha_ = 0;
  // 255 no press pending, 1 the last main-button press landed inside the selection (a drag may
  // follow), 0 it did not.
  uint8_t press_in_selection_ = 255;

private:
  bool mouse_down(view* v, element* e, event& ev, const bookmark& hit);
  bool mouse_up(view* v, element* e, event& ev);
  bool select_word_or_line(view* v, const bookmark& hit, bool line);
  bool select_block(view* v, const bookmark& hit);
  // The INPUT, SELECT, TEXTAREA or IMG element a position stands at the edge of, else null.
  static element* whole_selected_element(node* n);
  bool select_whole(view* v, element* e);
};

using htmlarea_ctl_factory = named_ctl_factory<htmlarea_ctl>;

}  // namespace html::behavior
