// The generated pseudo-elements that style and layout code ask an element for, their content
// texts kept up to date, and style inheritance through the element's class.
#include "html/dom/element.h"
#include "html/dom/element_class.h"
#include "html/style/css_content.h"
#include "html/style/style.h"

namespace html {

element* element::get_marker_element() const { return generated() ? generated()->marker.ptr() : nullptr; }
element* element::get_shade_element() const { return generated() ? generated()->shade.ptr() : nullptr; }

// Returns true only when the text node was dropped, created or replaced.
bool element::sync_content_text(view* v, const style* n) {
  css_content* gc = get_css_content();
  if (n->content.is_undefined()) {
    if (!gc->generated_text) return false;
    gc->generated_text = nullptr;
    return true;
  }
  tool::ustring text = eval_content(v, n->content);
  // Equal text keeps the existing node, so repeated calls report no change.
  if (gc->generated_text && gc->generated_text->get_text() == text) return false;
  gc->generated_text = new html::text(text);
  // The node is held by the content record and is not added to the children here, so its parent
  // link is set by hand.
  gc->generated_text->set_parent(this);
  return true;
}

// Covers the element's own content and its before and after boxes; marker and shade are not
// refreshed here.
bool element::update_content_pseudo(view* v) {
  if (!generated()) return false;
  bool changed = false;
  if (!computed_style->is_placeholder()) changed |= sync_content_text(v, computed_style.ptr());
  // Either box may be null. The call stands to the right of |=, so the second box is synced even
  // if the first one changed.
  for (element* g : {generated()->before.ptr(), generated()->after.ptr()})
    if (g && g->generated() && !g->computed_style->is_placeholder())
      changed |= g->sync_content_text(v, g->computed_style.ptr());
  return changed;
}

// The class decides; the element_class version below leads back to update_content_pseudo.
bool element::update_generated_content(generated_content_ctx& ctx) { return klass().update_generated_content(*this, ctx); }

void element::copy_inheritable_style(view* v, const style& parent, style& s) {
  klass().copy_inheritable_style(*this, v, parent, s);
}

bool element_class::update_generated_content(element& e, generated_content_ctx& ctx) const {
  return e.update_content_pseudo(ctx.v);
}

void element_class::copy_inheritable_style(element& e, view* v, const style& parent, style& s) const {
  s.inherit(v, &e, parent);
}

}  // namespace html
