// Computed styles lent from element to element without matching the rules again. An element
// takes the style of its previous sibling, or of one of the last elements styled that did not
// borrow from theirs (a cousin), when both inherit from one parent style and would match every
// rule alike: the same tag and states, the same values of every attribute that a rule or an
// attribute style reads, and up to the ancestor they share, ancestors alike in the same way
// whose place no rule tested.
// Lending stays within one parent for styles whose cascade read the element's variables or
// ancestors (style::reads_element) and where a style set is in play, whose scope is found
// among the ancestors.
#pragma once

#include <cstdint>

#include "tool/resource.h"
#include "tool/weak.h"

namespace html {

class document;
class element;
class style;
class style_set_holder;

class style_sharing_cache {
public:
  static constexpr size_t slots = 16;
  // How far up two cousins may climb to the ancestor they share.
  static constexpr int most_levels = 4;

  // Out of line: the entries hold elements and styles, complete only in the source file.
  style_sharing_cache();
  ~style_sharing_cache();
  style_sharing_cache(const style_sharing_cache&) = delete;
  style_sharing_cache& operator=(const style_sharing_cache&) = delete;

  // The element whose style e may take as its own, or null; lp, e's layout parent, is styled.
  // The state tests of the lender's rules pass to e, and to e's ancestors those of the
  // lender's, so that state changes restyle as they would have.
  element* find(element& e, element* lp, document& d);
  // Offers e, just styled under its layout parent lp, as a lender; it takes the place of the
  // lender it took its style from, which it stands for from now on. One that its previous
  // sibling lent to is not offered: the run of siblings is found through its first.
  void remember(element& e, element* lp, element* lender);
  // Forgets the lenders and what is known of the attributes: rules changed.
  void clear();

private:
  // The lender is held weakly: the ring keeps no element alive.
  struct entry {
    tool::weak_handle<element> lender;
    // What the lender was styled with; an entry whose lender changed since lends nothing.
    tool::handle<style> lent;
    const style* parent = nullptr;
    uint64_t state = 0;
    uint32_t tag = 0;
    uint32_t attributes = 0;
  };

  // set: e's style set (null for none).
  bool lends_to(element& c, element& e, style_set_holder* set, const style* parent, document& d, bool siblings);
  // Whether the ancestors of e and c below the one they share are alike.
  bool ancestors_alike(element& e, element& c, element& shared, document& d);
  bool alike(element& x, element& y, document& d);
  bool attributes_alike(const element& x, const element& y, document& d);
  bool attribute_matters(uint32_t id, document& d);
  void forget_attributes();

  entry ring_[slots];
  size_t next_ = 0;
  // The slot of the last lender found there; slots when it came from elsewhere.
  size_t found_ = slots;
  // Per attribute id of the first ones, whether some rule or attribute style may read it: 0
  // not known yet, 1 no, 2 yes; later ids are looked up each time.
  uint8_t matters_[512] = {};
  // The count of attribute tests noted by the style bags when matters_ was filled.
  uint32_t attributes_noted_ = 0;
};

}  // namespace html
