// The rich-text editor's life and the glue of its state: the host it edits, the selection kept
// inside the editing root, emptiness and the input-method setting.
#include "html/behaviors/richtext_ctl.h"

#include "html/markup/attribute_names.h"

namespace html::behavior {

richtext_ctl::richtext_ctl() : htmlarea_ctl("richtext"), history(*this, nullptr) {}

richtext_ctl::~richtext_ctl() {
  // The history goes before the content its actions name.
  history.undo_position = 0;
  history.drop_redo_tail();
}

bool richtext_ctl::attach(view* v, element* e) {
  history.set_host(e);
  bool attached = htmlarea_ctl::attach(v, e);
  schedule_spell_check(v);
  return attached;
}

void richtext_ctl::detach(view* v, element* e) {
  if (e) {
    e->clear_state(v, state::content_editable);
    e->request_restyle(v);
  }
  htmlarea_ctl::detach(v, e);
  history.set_host(nullptr);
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

bool richtext_ctl::ime_allowed(element* e) { return !is_readonly(e) && !(e && e->attributes.has(attribute_id_of_cstr("noime"))); }

element* richtext_ctl::content_document() const {
  element* first = element_ ? element_->get_first_element_child() : nullptr;
  return first && first->is_document() ? first : nullptr;
}

}  // namespace html::behavior
