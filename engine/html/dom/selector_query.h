// Finding elements by selector text: the query context that compiles the text once (with the
// "<" prefix that moves the scope up the tree), the resumable walk that asks it about each
// element in document order, and the query operations built on them.
#pragma once

#include <cstdint>

#include "html/css/style_def.h"
#include "html/dom/element.h"
#include "tool/function_ref.h"

namespace html {

class view;

// What a walk asks about each element.
class element_visitor_context {
public:
  virtual bool accept(view* v, element* e) = 0;
  // True to pass over the element with its subtree.
  virtual bool skip(view* v, element* e) = 0;

protected:
  ~element_visitor_context() = default;
};

class selector_context final : public element_visitor_context {
public:
  // With a scope, each leading "<" moves the scope to its parent (none past the root); the
  // rest is compiled as a selector list, which stays empty when it does not compile.
  selector_context(element* scope, tool::wchars text, bool only_visible, bool cross_documents);

  bool accept(view* v, element* e) override;
  bool skip(view* v, element* e) override;

  style_def_list selectors;
  element_handle scope;
  bool only_visible;
  bool cross_documents;
  // The tag of a selector that is a tag name alone, which accept tests without the matcher;
  // 0 for any other.
  uint32_t lone_tag = 0;
};

// The elements under a root in document order, for which the context's skip is false (with
// their subtree) and accept true.
class selector_visitor {
public:
  selector_visitor(view* v, element* root, element_visitor_context& context);
  // The next accepted element, or null at the end.
  element* next();

private:
  bool started_ = false;
  view* view_;
  element_handle root_;
  element_handle current_;
  element_visitor_context& context_;
  // The walk does not enter what it yielded (clear in every query here).
  bool do_not_enter_ = false;
};

element* select_first(view* v, element* root, tool::wchars text, bool only_visible, bool cross_documents);
void select_all(view* v, element_list& out, element* root, tool::wchars text);
// Stops after the first call that answers true.
void select_each(view* v, element* root, tool::wchars text, tool::function_ref<bool(element*)> callback);
// The element or its nearest ancestor that matches, below the scope (never the scope itself);
// levels > 0 tests at most that many elements.
element* closest_matching(element* scope, element* e, tool::wchars text, int levels);
// The same up to and including the scope, with no level limit.
element* closest_matching_inclusive(element* scope, element* e, tool::wchars text);
// The element or its nearest ancestor that matches, climbing from a popup's root on to its owner
// (element::owner_or_parent), below the element's document.
element* closest_matching_owner(view* v, element* e, tool::wchars text);
// The first visible element matching text under the closest ancestor matching ancestor_text,
// or under the whole document when none does.
element* find_in_closest(view* v, element* e, tool::wchars text, tool::wchars ancestor_text);

}  // namespace html
