// Restyles that keep what elements matched. A class change whose names the selectors test only
// on the element that carries them (never on an ancestor or a sibling, nor the value whole)
// cannot change what the elements below match: the element matches again, and each element
// below that was styled keeps its matched blocks (matched_rules), cascading them again under
// its new parent style. Any other change that matching may read (an attribute, a state, the
// tree, the rules, a style dropped) between the class change and the restyle makes every
// element match again, as does an element below that matches again for a reason of its own
// for its subtree.
#pragma once

#include <cstdint>

#include "tool/text/string.h"
#include "tool/weak.h"

namespace html {

class document;
class element;

// Something that selector matching may read changed, anywhere on this thread.
void note_matching_inputs_changed();
// The changes noted so far on this thread.
uint64_t matching_inputs_count();
// What matching reads of an element's ancestors changed, anywhere on this thread: the parent
// link of an element that has had children, an id or a class, an element made a popup (whose
// ancestors for matching are its owner's). The style walk's chain of ancestors lasts until then.
void note_ancestry_changed();
uint64_t ancestry_changes();

// The pending restyle that may keep matched blocks: the element whose class changed, and the
// count of changes once its restyle was requested.
struct kept_matching {
  tool::weak_handle<element> root;
  uint64_t epoch = 0;
};

// Whether changing e's class from `old` (null when it had none) to its value now can change
// what e alone matches.
bool class_change_stays_on_element(element& e, document& d, const tool::ustring* old);
// Before e's styles are dropped: marks each styled element below e (its own document's) whose
// parent is e or marked, and that holds a record of what it matched, as one that may keep it.
void mark_matching_keepers(element& e);
// After e's styles were dropped: the next restyle of e's subtree may keep the marked records.
void start_kept_matching(document& d, element& e);

// One restyle walk from `top`: which of the elements it styles may keep what they matched.
// Outside the subtree of the pending root, or once anything changed since, none may.
class kept_matching_walk {
public:
  kept_matching_walk(element& top, document& d);
  // Asked just before e is styled, its parent styled already.
  bool may_keep(const element& e) const;

private:
  const element* root_ = nullptr;
  uint64_t epoch_ = 0;
};

}  // namespace html
