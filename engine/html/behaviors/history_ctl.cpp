// The history's list of frame states and its steps through them.
#include "html/behaviors/history_ctl.h"

#include <algorithm>

#include "api/key_codes.h"
#include "html/behaviors/frame_ctl.h"
#include "html/dom/document.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int history_alt = 4;
constexpr int history_alt_extended = 0x24;
constexpr int history_key_right = 262, history_key_left = 263;

}  // namespace

bool history_ctl::kept_off_screen(const entry& kept) {
  // A document the frame gave up may still name it as parent: only the frame's child is shown.
  return kept.doc && !(kept.frame && frame_ctl::hosted_document(kept.frame.ptr()) == kept.doc.ptr() && kept.doc->parent());
}

bool history_ctl::attach(view*, element* e) {
  element_ = e;
  return true;
}

void history_ctl::detach(view* v, element*) {
  drop_entries(v, 0);
  position_ = 0;
  element_.reset();
}

void history_ctl::release_document(view* v, element* doc) {
  // Detached without a view, the document's own still unloads it.
  view* unloading = v ? v : doc->get_document_view();
  if (unloading && doc->is_document()) unloading->on_document_unload(static_cast<document*>(doc));
  doc->dispose_node(v);
}

void history_ctl::drop_entries(view* v, size_t from) {
  for (size_t i = entries_.length(); i-- > from;) {
    entry& kept = entries_[i];
    if (kept_off_screen(kept)) release_document(v, kept.doc.ptr());
    if (kept.frame && !kept.frame->parent()) kept.frame->dispose_node(v);
  }
  entries_.resize(std::min(from, entries_.length()));
}

void history_ctl::for_each_held_element(tool::function_ref<void(element*)> visit) {
  for (size_t i = entries_.length(); i-- > 0;)
    if (kept_off_screen(entries_[i])) visit(entries_[i].doc.ptr());
}

void history_ctl::announce(view* v) {
  element* e = element_.ptr();
  if (!e) return;
  event_behavior changed(e, state_change_event);
  changed.set_source(e);
  changed.reason = 0;
  v->post_event(changed, false);
}

bool history_ctl::push(view* v, event& ev) {
  element* frame = ev.target.ptr();
  element* source = ev.get_source();
  if (!frame || !source) return false;
  drop_entries(v, size_t(position_));
  entry added;
  added.frame = frame;
  added.dimension = frame->get_size();
  added.doc = source->is_document() ? source : source->get_owner_document();
  if (added.doc) added.scroll = added.doc->get_scroll_position(v);
  element* focus = v->focus_element.ptr();
  if (focus && element_.ptr() && focus->is_inside(element_.ptr(), true)) added.focus = focus;
  entries_.push(added);
  position_ = int(entries_.length());
  announce(v);
  ev.code |= event::handled;
  return true;
}

bool history_ctl::apply(view* v, size_t index) {
  if (index >= entries_.length() || !entries_[index].frame) return false;
  element_handle frame = entries_[index].frame;
  frame_state record;
  record.doc = entries_[index].doc;
  record.focus = entries_[index].focus;
  record.scroll = entries_[index].scroll;
  record.dimension = entries_[index].dimension;
  if (!frame->call_behavior_method(v, record)) return false;
  // The exchange runs the documents' code, which may have dropped the entries meanwhile: the
  // document given up then has no entry to keep it.
  if (index >= entries_.length()) {
    if (record.doc && frame_ctl::hosted_document(frame.ptr()) != record.doc.ptr()) release_document(v, record.doc.ptr());
    return false;
  }
  entry& kept = entries_[index];
  kept.doc = record.doc;
  kept.focus = record.focus;
  kept.scroll = record.scroll;
  kept.dimension = record.dimension;
  return true;
}

bool history_ctl::step_back(view* v) {
  if (position_ <= 0 || !apply(v, size_t(position_ - 1))) return false;
  --position_;
  return true;
}

bool history_ctl::step_forward(view* v) {
  if (position_ >= int(entries_.length()) || !apply(v, size_t(position_))) return false;
  ++position_;
  return true;
}

bool history_ctl::back(view* v) {
  if (!element_.ptr() || !step_back(v)) return false;
  announce(v);
  return true;
}

bool history_ctl::forward(view* v) {
  if (!element_.ptr() || !step_forward(v)) return false;
  announce(v);
  return true;
}

bool history_ctl::go(view* v, int steps) {
  if (!element_.ptr()) return false;
  bool moved = false;
  for (int i = 0; i < steps && step_forward(v); ++i) moved = true;
  for (int i = 0; i > steps && step_back(v); --i) moved = true;
  if (moved) announce(v);
  return moved;
}

bool history_ctl::on_event(view* v, element*, event& ev) {
  if (ev.get_group() != event_group::behavior || ev.is_sinking()) return false;
  switch (ev.get_code() & event::type_mask) {
    case frame_ctl::push_state_event: return push(v, ev);
    case drop_newest_event:
      if (entries_.is_empty()) return false;
      drop_entries(v, entries_.length() - 1);
      position_ = int(entries_.length());
      announce(v);
      return true;
    case back_event: back(v); return true;
    case forward_event: forward(v); return true;
    default: return false;
  }
}

bool history_ctl::on_key(view* v, element* e, event& ev) {
  if (ev.is_sinking() || ev.get_type() != 0 || (ev.flags != history_alt && ev.flags != history_alt_extended)) return false;
  int key = ev.get_key_code();
  if (key != history_key_left && key != history_key_right) return false;
  event_behavior step(e, key == history_key_left ? back_event : forward_event);
  step.set_source(e);
  v->post_event(step, false);
  return true;
}

}  // namespace html::behavior
