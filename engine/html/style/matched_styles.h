// The cascade accumulator of one element, its collecting side: the declaration blocks that
// matched in cascade order with the flag of where they came from, the pseudo-elements that
// matching rules ask the element to generate, and the rules that style marked text.
#pragma once

#include <cstdint>

#include "html/style/style_prop_bag.h"
#include "tool/containers/array.h"
#include "tool/resource.h"

namespace html {

class style_def;

class matched_styles {
public:
  struct entry {
    tool::handle<style_prop_bag> block;
    // 1 for the rules of a style set that applies after the document's own.
    uint8_t origin = 0;
  };
  struct mark_rule {
    uint32_t code = 0;
    tool::handle<style_def> rule;
  };

  // Code of the entries of the mark-rule list.
  static constexpr uint32_t mark_rule_code = 127;

  void add(style_prop_bag* block, uint8_t origin) { entries.push(entry{block, origin}); }

  tool::array<entry> entries;
  // The pseudo-element codes of rules that matched the element itself.
  uint32_t pseudo_element_mask = 0;
  tool::array<mark_rule> mark_rules;
};

}  // namespace html
