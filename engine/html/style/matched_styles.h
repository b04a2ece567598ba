// The cascade accumulator of one element: the declaration blocks that matched in cascade order
// with where they came from and whether they are important, the pseudo-elements that matching
// rules ask the element to generate, the rules that style marked text, and the flags the
// applied record takes. Applying offers the blocks to a computed style in order. An element
// keeps what it matched (matched_rules), so that a restyle that cannot change its matching
// cascades again from the kept blocks without matching the rules.
#pragma once

#include <cstdint>

#include "html/style/style_prop_bag.h"
#include "tool/containers/array.h"
#include "tool/resource.h"
#include "tool/text/string.h"

namespace html {

class context;
class style;
class style_def;

class matched_styles {
public:
  struct entry {
    tool::handle<style_prop_bag> block;
    // 1 for the rules of a style set that applies after the document's own; 127 for blocks
    // added by code; 3 for whole computed styles.
    uint8_t origin = 0;
    uint8_t important = 0;
  };
  struct mark_rule {
    uint32_t code = 0;
    tool::handle<style_def> rule;
  };

  // Code of the entries of the mark-rule list, and of blocks added by code.
  static constexpr uint32_t mark_rule_code = 127;
  static constexpr uint8_t code_origin = 127;
  static constexpr uint8_t computed_origin = 3;

  void add(style_prop_bag* block, uint8_t origin) { entries.push(entry{block, origin, 0}); }
  // A block added by code, important or not.
  void add_block(style_prop_bag* block, bool important) { entries.push(entry{block, code_origin, uint8_t(important)}); }
  // A whole computed style; an animator's working copy marks the accumulator as animated.
  void add_style(style* s);
  // Offers the entries to the target in order (the important pass offers every entry, the
  // normal pass those not marked important) and gives the target the accumulated flags;
  // true when a block applied something.
  bool apply(style* target, context* ctx, bool important_pass) const;

  // Empty again, the room of its lists kept.
  void clear();
  // A hash of the blocks with their origins and importance, the flags and the pseudo-elements:
  // what the matched style cache keys on beside the parent style, the tag and the states.
  uint32_t blocks_hash() const;

  tool::array<entry> entries;
  // The pseudo-element codes of rules that matched the element itself.
  uint32_t pseudo_element_mask = 0;
  tool::array<mark_rule> mark_rules;
  bool has_animated_style = false;
  // What the applied record's flags become.
  uint32_t flags = 0;
  // The style set whose rules the cascade took, and whether the element's own blocks named it
  // (else it came from the parent style).
  tool::string style_set;
  bool style_set_named = false;
};

// What one element matched, kept beside its style: the blocks in cascade order, the flags, the
// pseudo-elements and the style set, with the states matched under. Elements that matched
// alike share one record (through the matched style cache and style sharing).
class matched_rules : public tool::resource {
public:
  matched_rules(const matched_styles& m, uint64_t states, uint32_t blocks_hash);
  // The accumulator as the cascade left it, mark rules aside (marked text cascades anew).
  void fill(matched_styles& out) const;

  tool::array<matched_styles::entry> entries;
  uint64_t states = 0;
  uint32_t blocks_hash = 0;
  uint32_t flags = 0;
  uint32_t pseudo_element_mask = 0;
  tool::string style_set;
  bool style_set_named = false;
};

// An accumulator the thread lends to one cascade and takes back emptied with its room, so that
// a page's elements cascade without growing lists anew; a cascade that starts another while it
// runs (a parent styled on demand) takes one of its own.
class matched_styles_lease {
public:
  matched_styles_lease();
  ~matched_styles_lease();
  matched_styles_lease(const matched_styles_lease&) = delete;
  matched_styles_lease& operator=(const matched_styles_lease&) = delete;
  matched_styles& get() { return *acc_; }

private:
  matched_styles* acc_;
};

}  // namespace html
