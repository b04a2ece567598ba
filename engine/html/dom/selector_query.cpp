// Selector queries: contexts, the walk, and the query operations.
#include "html/dom/selector_query.h"

#include "html/css/css_scanner.h"
#include "html/css/style_bag.h"
#include "html/dom/document.h"
#include "html/dom/element_walker.h"
#include "html/view/view.h"
#include "tool/text/ascii.h"

namespace html {

namespace {

bool matches_any(const style_def_list& selectors, element* e, element* scope) {
  for (const tool::handle<style_def>& s : selectors)
    if (s->match_in_scope(e, scope)) return true;
  return false;
}

// A selector list compiled with a stand-alone bag, so that pseudo-elements are read too.
bool compile_with_bag(tool::wchars text, style_def_list& out) {
  tool::handle<style_bag> bag = new style_bag();
  css_scanner s(text, tool::string(), 1);
  parse_selector_list(bag.ptr(), s, out);
  return !out.is_empty();
}

// Text that can only compile to a type selector: letters, digits, "-" and "_".
bool reads_as_tag_name(tool::wchars text) {
  if (text.empty()) return false;
  for (char16_t c : text)
    if (!tool::ascii::is_letter(c) && !tool::ascii::is_digit(c) && c != u'-' && c != u'_') return false;
  return true;
}

// The tag a bare name compiled to (a type test alone matches by the tag and nothing else), or
// 0 when the text is not one or names no tag.
uint32_t lone_tag_of(tool::wchars text, const style_def_list& selectors) {
  if (!reads_as_tag_name(text) || selectors.length() != 1) return 0;
  uint32_t tag = selectors[0]->type_test;
  return tag == style_def::any_type ? 0 : tag;
}

// The element a walk under the root starts from: the root's first element child, or the view's
// document without a root.
element* first_under(view* v, element* root) {
  return root ? root->get_first_element_child() : v ? v->get_document() : nullptr;
}

// From e on in document order, the first element the context neither skips nor refuses; null at
// the end. A template, so that a walk with the final selector context calls it directly.
template <class Context>
element* first_accepted_from(element* e, element* root, view* v, Context& context) {
  while (e) {
    if (context.skip(v, e)) {
      e = next_element_after(e, root);
      continue;
    }
    if (context.accept(v, e)) return e;
    e = next_element_in_order(e, root);
  }
  return nullptr;
}

}  // namespace

selector_context::selector_context(element* scope_element, tool::wchars text, bool visible_only, bool across)
    : scope(scope_element), only_visible(visible_only), cross_documents(across) {
  // Past the root the scope is gone, and further "<" are consumed with nothing to move.
  if (scope) {
    for (; !text.empty() && text[0] == u'<'; text.prune(1))
      if (scope) scope = scope->parent();
  }
  css_scanner s(text, tool::string(), 1);
  parse_selector_list(nullptr, s, selectors);
  lone_tag = lone_tag_of(text, selectors);
}

bool selector_context::accept(view* v, element* e) {
  if (only_visible && !e->is_visible(v)) return false;
  if (lone_tag) return e->tag == lone_tag;
  return matches_any(selectors, e, scope.ptr());
}

bool selector_context::skip(view*, element* e) { return !cross_documents && e->is_document(); }

selector_visitor::selector_visitor(view* v, element* root, element_visitor_context& context)
    : view_(v), root_(root), context_(context) {}

element* selector_visitor::next() {
  element* root = root_.ptr();
  element* e;
  if (!started_) {
    started_ = true;
    e = first_under(view_, root);
  } else {
    element* last = current_.ptr();
    if (!last) return nullptr;
    e = do_not_enter_ ? next_element_after(last, root) : next_element_in_order(last, root);
  }
  current_ = first_accepted_from(e, root, view_, context_);
  return current_.ptr();
}

element* select_first(view* v, element* root, tool::wchars text, bool only_visible, bool cross_documents) {
  if (text.empty()) return nullptr;
  selector_context context(root, text, only_visible, cross_documents);
  selector_visitor walk(v, root, context);
  return walk.next();
}

void select_all(view* v, element_list& out, element* root, tool::wchars text) {
  selector_context context(root, text, false, false);
  selector_visitor walk(v, root, context);
  while (element* e = walk.next()) out.push(e);
}

// The walk of a visitor without its resumable state, the context known.
void select_each(view* v, element* root, tool::wchars text, tool::function_ref<bool(element*)> callback) {
  selector_context context(root, text, false, false);
  // The callback may change the tree: the walk steps on from the match it holds, and lets it go
  // only once it holds the next (which may lie in its subtree).
  element_handle held;
  for (element* e = first_accepted_from(first_under(v, root), root, v, context); e;) {
    held = e;
    if (callback(e)) return;
    e = first_accepted_from(next_element_in_order(e, root), root, v, context);
  }
}

element* closest_matching(element* scope, element* e, tool::wchars text, int levels) {
  style_def_list selectors;
  if (!scope || !e || !compile_with_bag(text, selectors)) return nullptr;
  for (int tested = 0; e && e != scope && (levels <= 0 || tested < levels); e = e->parent(), ++tested)
    if (matches_any(selectors, e, scope)) return e;
  return nullptr;
}

element* closest_matching_inclusive(element* scope, element* e, tool::wchars text) {
  style_def_list selectors;
  if (!scope || !e || !compile_with_bag(text, selectors)) return nullptr;
  for (; e; e = e->parent()) {
    if (matches_any(selectors, e, scope)) return e;
    if (e == scope) break;
  }
  return nullptr;
}

element* closest_matching_owner(view* v, element* e, tool::wchars text) {
  style_def_list selectors;
  element* scope = e ? e->get_owner_document() : nullptr;
  if (!scope || !compile_with_bag(text, selectors)) return nullptr;
  for (; e && e != scope; e = e->owner_or_parent(v))
    if (matches_any(selectors, e, scope)) return e;
  return nullptr;
}

element* element::closest(tool::wchars text, int levels) {
  return closest_matching(get_owner_document(), this, text, levels);
}

element* find_in_closest(view* v, element* e, tool::wchars text, tool::wchars ancestor_text) {
  element* start = ancestor_text.empty() ? e : e->closest(ancestor_text, 0);
  if (text.empty()) return !ancestor_text.empty() && start != e ? start : nullptr;
  return select_first(v, start, text, true, false);
}

}  // namespace html
