// The rules of a style bag that may match an element, found by what their subject compound
// requires: an id, a class or a tag; rules that require none of these (or only what the index
// does not read) sit in one list that every element gets. Each rule sits in one list, keyed by
// the first of these it requires, so an element's candidates are the lists of its id, its
// classes and its tag with the universal one, merged back into the bag's order. Beside it, where
// the selectors test each class name: what a class change can reach.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/resource.h"
#include "tool/containers/hash_table.h"
#include "tool/function_ref.h"
#include "tool/text/string.h"

namespace html {

class element;
class style_def;

class rule_index {
public:
  // Indexes the rules by their positions in the list.
  void build(tool::slice<tool::handle<style_def>> rules);
  // Visits the positions of the rules that may match the element, ascending; false, having
  // visited none, when the element has more classes than the merge takes (every rule is then
  // a candidate). Every rule left out fails the element's subject test before it reads or marks
  // anything, so matching the candidates alone answers as matching them all.
  bool for_each_candidate(const element& e, tool::function_ref<void(uint32_t)> visit) const;

  // Where the selectors test the class name: class_untested, class_on_subject (the element that
  // carries it alone: its subject compounds and their negations), or class_beyond_subject (also
  // on an ancestor or a sibling, or the "class" value tested whole).
  enum class_reach : uint8_t { class_untested = 0, class_on_subject = 1, class_beyond_subject = 2 };
  class_reach class_dependency(tool::wchars name) const;

private:
  void note_class_tests(const style_def& c, bool subject);


  using positions = tool::array<uint32_t>;
  positions universal_;
  tool::hash_table<uint32_t, positions> by_tag_;
  tool::hash_table<tool::ustring, positions> by_id_, by_class_;
  tool::hash_table<tool::ustring, uint8_t> class_reach_;
  bool whole_class_tested_ = false;
};

}  // namespace html
