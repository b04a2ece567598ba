// Drag and drop of text in the editors. As a source an editor drags its selected text out and,
// when the drop moved it, deletes its selection; as a target it shows a drop caret where the
// text would go and inserts it there, a move within one editor being one undo step. A drop on
// the dragged selection itself does nothing, and a move the editor could not take whole (its
// filter or its length limit would cut the text) is refused, so that the source keeps it.
#include "html/behaviors/drop_caret.h"
#include "html/behaviors/text_editors.h"
#include "html/dom/element.h"
#include "html/view/clipboard_data.h"
#include "html/view/event_exchange.h"
#include "html/view/event_focus.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

const clipboard::text_item* dragged_text(const event_exchange& r) {
  return r.exchanged ? r.exchanged->find_item<clipboard::text_item>(clipboard::kind_text) : nullptr;
}

}  // namespace

void textarea_ctl::drag_selected_text(view* v) {
  // A password's selection is its real text: it never leaves the field.
  if (!v || !element_ || !has_selection() || !can_copy()) return;
  tool::handle<clipboard::data> d(new clipboard::data());
  d->add_item(new clipboard::text_item(get_selected_text()));
  int32_t effect = editable() ? copy_effect | move_effect : copy_effect;
  element_handle hold(element_);
  tool::handle<ctl> keep(this);
  bool dragged = v->drag_selection(element_, selection_.ptr(), d.ptr(), effect);
  // The drag loop took the button's release.
  mouse_state_ = 255;
  if (v->mouse_capture.ptr() == hold.ptr()) v->set_capture(nullptr);
  // Dropped within this editor, the text has moved already and the selection is collapsed.
  if (dragged && effect == move_effect && element_ == hold.ptr()) delete_selection_or_char(v, 0);
}

void textarea_ctl::show_drop_caret(view* v, int at) {
  if (move_drop_caret(*selection_, at < 0 ? bookmark() : bookmark_at(at))) refresh_area(v);
}

bool textarea_ctl::takes_whole(tool::wchars text, bool replacing_selection) {
  tool::array<char16_t> kept(text);
  if (!filter_text(kept) || kept.length() != text.length) return false;
  int limit = length_limit();
  int staying = text_length() - (replacing_selection ? selection_end() - selection_start() : 0);
  return limit == 0 || staying + int(text.length) <= limit;
}

bool textarea_ctl::on_exchange(view* v, element* e, event& ev) {
  if (ev.is_sinking() || !element_ || ev.get_group() != event_group::exchange) return false;
  auto& r = static_cast<event_exchange&>(ev);
  bool own = r.drag_source.ptr() == e;
  switch (r.get_type()) {
    case event_exchange::drag_accept:
    case event_exchange::drag_enter: return editable() && dragged_text(r);
    case event_exchange::drag_over: {
      if (!editable() || !dragged_text(r)) return false;
      int at = index_at_point(v, element_point(v, r));
      bool on_itself = own && in_selection(at);
      show_drop_caret(v, on_itself ? -1 : at);
      return !on_itself;
    }
    case event_exchange::drag_leave:
    case event_exchange::drag_cancel: show_drop_caret(v, -1); return false;
    case event_exchange::drop: {
      show_drop_caret(v, -1);
      const clipboard::text_item* item = dragged_text(r);
      if (!editable() || !item || item->text.is_empty()) return false;
      int at = index_at_point(v, element_point(v, r));
      bool move = r.operation == move_effect;
      if (own && in_selection(at)) return false;
      if (move && !takes_whole(item->text.to_slice(), own)) return false;
      element_handle hold(e);
      insert_text(v, item->text.to_slice(), at, own && move);
      v->set_focus(e, event_focus::by_mouse, false);
      return true;
    }
    default: return false;
  }
}

}  // namespace html::behavior
