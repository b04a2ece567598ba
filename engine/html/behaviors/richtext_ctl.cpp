// The rich-text editor's life and the glue of its state: the host it edits, the selection kept
// inside the editing root, emptiness and the input-method setting.
#include "html/behaviors/richtext_ctl.h"

#include "html/markup/attribute_names.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html::behavior {

richtext_ctl::richtext_ctl() : htmlarea_ctl("richtext"), history(*this, nullptr) {}

richtext_ctl::~richtext_ctl() {
  // The history goes before the content its actions name.
  history.undo_position = 0;
  history.drop_redo_tail();
}

bool richtext_ctl::attach(view* v, element* e) {
  history.set_host(e);
  if (!htmlarea_ctl::attach(v, e)) return false;
  schedule_spell_check(v);
  // The plain editor makes its lines itself; without a view there is no style to renew.
  if (v && !is_plain_text()) prepare_host(v, e);
  document* owner = e->get_owner_document();
  if (!owner) return false;
  if (is_plain_text()) return true;
  // The content from "src", relative to the page; else what the element holds, with a line to
  // type into when it holds nothing.
  tool::string src = e->attributes.get_url(owner->get_url().href.to_slice(), attribute::id_src);
  if (!src.is_empty()) return request_content(v, e, src.to_slice());
  bookmark start;
  // The line is laid out and selected in the view that shows the element.
  if (v && ensure_editable_content(v, start)) select(v, start, {});
  return true;
}

void richtext_ctl::prepare_host(view* v, element* e) {
  // Loose inline runs beside blocks are left to layout's anonymous blocks, which the block
  // edits handle; wrapped into lines here they would be written back with the content and
  // refused by those edits. A box that clips measures its content again.
  if (const style* s = e->get_style(v); s && s->max_overflow() > style::overflow_visible) v->request_update(e, 5);
  e->restyle_now(v);
}

void richtext_ctl::detach(view* v, element* e) {
  if (e) {
    e->clear_state(v, state::content_editable);
    e->request_restyle(v);
  }
  htmlarea_ctl::detach(v, e);
  history.set_host(nullptr);
  // Nothing of the content stays held: a script object may keep the control until a collection,
  // and the nodes would then go inside the collector.
  history.undo_position = 0;
  history.drop_redo_tail();
  history.open_action.reset();
  content_root.reset();
  load_request.reset();
}

int richtext_ctl::is_empty(const element* e) const {
  if (!e || e->children.is_empty()) return 1;
  if (e->children.length() > 1) return 0;
  const node* only = e->children[0].ptr();
  if (!only->is_element()) return only->is_blank() ? 1 : 0;
  return static_cast<const element*>(only)->is_empty_content() ? 1 : 0;
}

namespace {

// A position before the start of its node: edits from it record places that undo cannot find
// again. (Past the end, edits take the end.)
bool before_start(const bookmark& b) { return b.pos != bookmark::unset && b.pos < 0; }

}  // namespace

bool richtext_ctl::select(view* v, bookmark to_caret, bookmark to_anchor) {
  pending.clear();
  element* root = get_root();
  for (bookmark* b : {&to_caret, &to_anchor})
    if (!root || (b->is_valid() && (!b->target->is_inside(root, false) || before_start(*b)))) *b = bookmark();
  return htmlarea_ctl::select(v, std::move(to_caret), std::move(to_anchor));
}

void richtext_ctl::keep_selection_in_content(view* v, const bookmark& fallback) {
  element* root = get_root();
  auto inside = [root](const bookmark& b) { return root && b.is_live() && b.target->is_inside(root, false); };
  if ((!caret.is_valid() || inside(caret)) && (!anchor.is_valid() || inside(anchor))) return;
  select(v, inside(fallback) ? fallback : bookmark(), {});
}

bool richtext_ctl::ime_allowed(element* e) { return !is_readonly(e) && !(e && e->attributes.has(attribute_id_of_cstr("noime"))); }

element* richtext_ctl::content_document() const {
  element* first = element_ ? element_->get_first_element_child() : nullptr;
  return first && first->is_document() ? first : nullptr;
}

}  // namespace html::behavior
