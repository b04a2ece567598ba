// The rich-text editor's spelling: its content re-marked a pause after each change, and its
// context menu filled with the proposals for the misspelled word at the caret (which a chosen
// proposal replaces as one undo step) and with the table operations enabled in a table.
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/spelling_menu.h"
#include "html/dom/selector_query.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/application.h"
#include "html/view/event.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr uint32_t spell_check_delay_ms = 400;

}  // namespace

bool richtext_ctl::is_spell_check_enabled() {
  return element_ && element_->attributes.get_bool(attribute_id_of_cstr("spellcheck"), true) && !is_readonly(element_);
}

bool richtext_ctl::schedule_spell_check(view* v) {
  if (v && is_spell_check_enabled()) v->set_element_timer(element_, spell_check_delay_ms, spell_check_timer_id, view::view_timer_kind);
  return true;
}

void richtext_ctl::spell_check_timer(view* v) {
  if (!v || !is_spell_check_enabled()) return;
  if (!spell_checker) {
    tool::ustring language = element_->get_lang_attr();
    if (language.is_empty()) language = v->get_locale();
    spell_checker = application::get_spell_checker(language.to_slice());
  }
  if (spell_checker) element_->spell_check_subtree(v, spell_checker.ptr());
}

void richtext_ctl::prepare_context_menu(view* v, element* menu, event& ev) {
  if (caret.is_live()) {
    gool::rect r = caret.caret_rect(v);
    if (r.bottom > r.top) place_menu_unless_placed(v, ev, {r.right, r.bottom});
  }
  if (!spell_checker) {
    menu->remove_attribute(attribute_id_of_cstr("has-misspells"), v);
  } else if (caret.is_live()) {
    bookmark start = caret, end;
    tool::ustring word;
    tool::array<tool::ustring> proposals;
    if (start.set_to_mark(end, word, tool::chars("misspell")) && select(v, end, start))
      proposals = spell_checker->suggest(word.to_slice());
    if (proposals.length()) {
      menu->set_attribute(attribute_id_of_cstr("has-misspells"), tool::ustring(), v);
      element* container = select_first(v, menu, u".suggestions", false, false);
      if (container) {
        container->remove_children_range(0, int(container->children.length()), v);
      } else {
        container = new element(tag::id_div);
        container->attributes.set(attribute::id_class, tool::ustring(u"suggestions"));
        menu->insert_child_at(0, node_handle(container), v);
      }
      insert_replacements(v, container, 0, proposals);
    }
  }
  if (element* operations = select_first(v, menu, u"li.table-operations", false, false)) {
    if (is_editable(element_) && (selection_->caret_element(v) || (selection_->section && !selection_->selected.is_empty())))
      operations->clear_state(v, state::disabled);
    else
      operations->set_state(v, state::disabled);
  }
}

bool richtext_ctl::on_event(view* v, element* e, event& ev) {
  if (!element_ || e != element_ || ev.is_sinking()) return htmlarea_ctl::on_event(v, e, ev);
  switch (ev.get_type() & 0xFFF) {
    case behavior_code::input_lang_change:
      if (tool::handle<tool::spell_checker> checker = application::get_spell_checker(v->get_locale().to_slice())) {
        spell_checker = checker;
        spell_check_timer(v);
      }
      break;
    case behavior_code::context_menu_setup:
      if (element* menu = ev.get_source()) prepare_context_menu(v, menu, ev);
      break;
    case behavior_code::menu_item_click:
      // The editor's paste test would also ask for something on the clipboard, which the
      // replacement does not take.
      if (element* chosen = chosen_replacement(ev); chosen && caret.is_live() && is_editable(element_)) {
        run_input_text(v, anchor, caret, chosen->get_text().to_slice());
        schedule_spell_check(v);
        v->set_focus_guarded(element_, 0, false);
        return true;
      }
      break;
    case behavior_code::change: schedule_spell_check(v); break;
    default: break;
  }
  return htmlarea_ctl::on_event(v, e, ev);
}

}  // namespace html::behavior
