// The selector parser's name tables: filled on first use (safely from several threads) from
// the one table of state names and the pseudo-class constants, then only read.
#include "html/css/selector_names.h"

#include "html/css/style_def.h"
#include "tool/containers/hash_table.h"
#include "tool/text/string.h"

namespace html {

namespace {

using bit_table = tool::hash_table<tool::string, uint64_t>;

// selector holds the names that may stand after ":" in a selector; all holds those and the two
// names entered by hand below, and is read through element_state_bits_of.
struct state_tables {
  bit_table selector{32};
  bit_table all{32};
};

constexpr unsigned readonly_bit = 8;

state_tables build_state_tables() {
  state_tables t;
  // Bit 0 stays out of the loop and so out of selector: its name, "link", is entered below in all
  // alone.
  for (unsigned bit = 1; bit < 64; ++bit) {
    const state_name& n = state_name_of(bit);
    uint64_t mask = 1ull << bit;
    // The row of bit 8 has two spellings: its css_alias goes into both tables, while "readonly"
    // reaches the same mask, 1 << 8 = 0x100, through all alone.
    const char* css = bit == readonly_bit ? n.css_alias : n.css;
    // A row without a name for selectors gets no entry here.
    if (!css) continue;
    t.selector(tool::chars(css)) = mask;
    t.all(tool::chars(css)) = mask;
  }
  t.all(tool::chars("link")) = 1;
  t.all(tool::chars("readonly")) = 1ull << readonly_bit;
  return t;
}

const state_tables& state_names() {
  static const state_tables tables = build_state_tables();
  return tables;
}

const tool::hash_table<tool::string, pseudo_class>& pseudo_classes() {
  static const tool::hash_table<tool::string, pseudo_class> table = [] {
    tool::hash_table<tool::string, pseudo_class> t(64);
    for (uint32_t i = 0; i < uint32_t(pseudo_class::count); ++i) {
      const tool::string& name = pseudo_class_name(pseudo_class(i));
      // Constants with an empty name are left out, so they do not overwrite one another under one
      // empty key.
      if (!name.is_empty()) t(name) = pseudo_class(i);
    }
    return t;
  }();
  return table;
}

}  // namespace

bool selector_state_bit(tool::chars name, uint64_t& bit) { return state_names().selector.find(name, bit); }

bool element_state_bits_of(tool::chars name, uint64_t& bits) { return state_names().all.find(name, bits); }

bool find_pseudo_class(tool::chars name, pseudo_class& which) { return pseudo_classes().find(name, which); }

}  // namespace html
