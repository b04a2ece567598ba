// What the editors mark in their text: the pending input-method composition (the second painted
// range of the selection context), the words spell checking finds misspelled, and the colours
// of the selection and the caret.
#include "html/behaviors/spelling_menu.h"
#include "html/behaviors/text_editors.h"
#include "html/behaviors/text_units.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "html/view/event.h"
#include "html/layout/spell_check.h"
#include "html/markup/attribute_names.h"
#include "html/style/style.h"
#include "html/view/application.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// Composition state lives twice: as the offsets composition_start_ and composition_end_, -1 when
// there is none, and as highlight bookmarks in the selection context. mark_composition writes both
// together, so the other composition methods go through it rather than set either directly. Spell
// checking runs from a timer over the whole element, and the context menu later reads the
// character marks around the caret to find the word to offer proposals for. For colours,
// editor_selection asks its owner and falls back to its own defaults, while textarea_ctl answers
// from the element's style.
constexpr uint64_t spellcheck_timer_key = 6;
constexpr uint32_t spellcheck_delay_ms = 400;

// Any other text, the empty one included, counts as on.
bool setting_is_off(const tool::ustring& s) {
  return s == tool::wchars(u"false") || s == tool::wchars(u"no") || s == tool::wchars(u"disable");
}

}  // namespace

bool textarea_ctl::is_ime_enabled() {
  if (!element_ || is_readonly(element_)) return false;
  tool::ustring setting;
  // The attribute turns the input method off, so a missing one enables it, and so does
  // noime="false".
  return !settings_element()->attributes.try_get(attribute_id_of(tool::string("noime")), setting) || setting_is_off(setting);
}

void textarea_ctl::mark_composition(int start, int end) {
  // The clause is dropped on each call, so one from an earlier composition cannot outlive it; a
  // caller with a new clause sets it afterwards.
  selection_->clause_start = selection_->clause_end = bookmark();
  if (start < 0 || end <= start) {
    composition_start_ = composition_end_ = -1;
    highlight_start = highlight_end = bookmark();
    return;
  }
  tool::wchars t = text_slice();
  // Widened to whole code points: with a surrogate pair at 3 and 4, a range of 4 to 5 becomes 3 to
  // 5.
  composition_start_ = int(code_point_floor(t, size_t(start)));
  composition_end_ = int(code_point_ceil(t, size_t(end)));
  highlight_start = bookmark_at(composition_start_);
  highlight_end = bookmark_at(composition_end_);
}

bool textarea_ctl::remove_composition(view* v) {
  if (composition_start_ < 0 || !element_) return false;
  if (is_readonly(element_)) return false;
  // Copied before mark_composition resets both members to -1, and clamped because the text may
  // have become shorter than the stored offsets.
  int start = std::min(composition_start_, text_length()), end = std::min(composition_end_, text_length());
  mark_composition(-1, -1);
  replace_range(v, start, end, {}, false);
  select(v, start, start);
  return true;
}

// The composed text is already in the field, so committing only drops the marks; false means there
// was no composition.
bool textarea_ctl::commit_composition(view* v) {
  if (composition_start_ < 0) return false;
  mark_composition(-1, -1);
  refresh_area(v);
  return true;
}

bool textarea_ctl::finish_composition() { return element_ && commit_composition(element_->get_document_view()); }

void textarea_ctl::set_composition(view* v, tool::wchars text, int clause_first, int clause_last, int caret_at) {
  if (has_selection()) delete_selection_or_char(v, 0);
  // Read after the selection is deleted, as that can move the caret.
  int at = std::max(0, caret_index()), n = int(text.length);
  replace_range(v, at, at, text, false);
  // caret_at counts from the start of the inserted text, and a value outside it means the end:
  // with at 5 and n 3, 1 gives 6 and -1 gives 8.
  int caret_to = caret_at >= 0 && caret_at <= n ? at + caret_at : at + n;
  select(v, caret_to, caret_to);
  // Marked once the new text is in place, because the offsets are rounded against the current
  // text.
  mark_composition(at, at + n);
  // clause_last is inclusive, hence the + 1 below: at 5, a clause of 0 to 1 spans 5 to 7. A clause
  // outside the text is ignored.
  if (clause_first >= 0 && clause_first <= clause_last && clause_last < n) {
    selection_->clause_start = bookmark_at(at + clause_first);
    selection_->clause_end = bookmark_at(at + clause_last + 1);
  }
}

// Makes text already in the field the composition, inserting nothing; -3 to 4 marks 0 to 4.
bool textarea_ctl::set_composition_range(int start, int end) {
  if (!element_ || !editable()) return false;
  // An empty range leaves the text as it is, with no composition.
  mark_composition(std::max(start, 0), std::min(end, text_length()));
  refresh_area(element_->get_document_view());
  return true;
}

bool textarea_ctl::is_spellcheck_enabled() const {
  tool::ustring setting;
  bool given = element_ && element_->attributes.try_get(attribute_id_of(tool::string("spellcheck")), setting);
  // Multi-line editors check unless told not to; single-line ones check only when the attribute
  // asks for it.
  if (is_multiline()) return !given || !setting_is_off(setting);
  return given && (setting.is_empty() || setting == tool::wchars(u"true") || setting == tool::wchars(u"spellcheck"));
}

void textarea_ctl::schedule_spellcheck(view* v) {
  if (v && element_ && is_spellcheck_enabled())
    v->set_element_timer(element_, spellcheck_delay_ms, spellcheck_timer_key, view::view_timer_kind);
}

void textarea_ctl::run_spellcheck(view* v) {
  if (!v || !element_) return;
  // Stopped first, so the timer is gone even when no checker is found below.
  v->kill_element_timer(element_, spellcheck_timer_key, view::view_timer_kind);
  // A checker once found is kept; after a failure the next run asks again.
  if (!spell_checker_) spell_checker_ = application::get_spell_checker(v->get_locale().to_slice());
  if (!spell_checker_) return;
  spell_check_range(v, spell_checker_.ptr(), element_->make_start_position(), element_->make_end_position());
  refresh_area(v);
}

bool textarea_ctl::misspelled_word_at_caret(int& start, int& end) const {
  text* t = text_node();
  int at = caret_index();
  if (!t || at < 0 || shown_index(at) != at) return false;
  // Bounds are tested here, so the scans below may step to -1 or to the text's length.
  auto marked = [&](int i) { return i >= 0 && i < t->length() && t->test_char_mark(i, tool::chars("misspell")); };
  // A caret just behind a word still finds it: for a word at 4 to 9 and the caret at 9, the probe
  // is 8.
  int probe = marked(at) ? at : marked(at - 1) ? at - 1 : -1;
  if (probe < 0) return false;
  start = end = probe;
  while (marked(start - 1)) --start;
  while (marked(end)) ++end;
  return end > start;
}

void textarea_ctl::prepare_context_menu(view* v, event& ev) {
  if (caret.is_live()) {
    // The caret's rectangle is measured from the layout, which must be current first.
    ensure_element_layout(element_, v);
    gool::rect r = caret.caret_rect(v);
    place_menu_unless_placed(v, ev, {r.left, r.bottom});
  }
  element* menu = ev.get_source();
  int start = 0, end = 0;
  if (!menu || !spell_checker_ || !misspelled_word_at_caret(start, end)) return;
  select(v, start, end);
  // The proposals go on top of the menu, in the checker's order, with a rule below them.
  tool::array<tool::ustring> proposals = spell_checker_->suggest(text_slice().sub(size_t(start), size_t(end - start)));
  insert_replacements(v, menu, 0, proposals);
  if (proposals.length()) menu->insert_child_at(int(proposals.length()), node_handle(new element(tag::id_hr)), v);
}

gool::argb textarea_ctl::get_selection_background(view* v) {
  return selection_ctx::colors_from_style(element_ ? element_->get_style(v) : nullptr).back;
}

gool::argb editor_selection::get_caret_color(view* v) { return owner ? owner->get_caret_color(v) : caret_color(v); }

gool::argb editor_selection::get_selection_background(view* v) {
  return owner ? owner->get_selection_background(v) : selection_back_color(v);
}

// Keeps the colour and sets the alpha to 0x7F, about half: 0xFF3399FF becomes 0x7F3399FF.
gool::argb editor_selection::get_inactive_selection_background(view* v) {
  return (get_selection_background(v) & 0x00FFFFFFu) | 0x7F000000u;
}

gool::argb editor_selection::get_selection_color(view* v) { return owner ? owner->get_selection_color(v) : selection_text_color(v); }

bool editor_selection::draw_caret(view* v, gool::graphics* gx, const text_position& p) {
  return owner && owner->draw_caret(v, gx, p);
}

bool editor_selection::accepts_element(element* e) { return owner && e == owner->editor_element(); }

gool::argb textarea_ctl::get_selection_color(view* v) {
  return selection_ctx::colors_from_style(element_ ? element_->get_style(v) : nullptr).text;
}

gool::argb textarea_ctl::get_caret_color(view* v) {
  const style* s = element_ ? element_->get_style(v) : nullptr;
  // Opaque black is the last resort, both without a style and when neither colour below is set.
  if (!s) return 0xFF000000u;
  if (s->text_selection_caret_color != gool::color_unset) return gool::resolve_color(s->text_selection_caret_color);
  // Unset, the caret contrasts with the field's background.
  if (s->background_color != gool::color_unset) return gool::contrast_color(gool::resolve_color(s->background_color)) | 0xFF000000u;
  return 0xFF000000u;
}

}  // namespace html::behavior
