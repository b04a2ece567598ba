// A compiled compound selector. A complex selector is a chain of them linked right to left;
// the rightmost compound (the subject) is also the style rule, carrying the declarations, the
// source position and the keys that order it in its bag. Selector text compiles here, and
// elements are matched against the chain in selector_match.cpp.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "html/css/first_inline_list.h"
#include "html/css/rule_texts.h"
#include "html/style/style_prop_bag.h"
#include "html/style/style_prop_list.h"
#include "tool/containers/array.h"
#include "tool/eval/conduit.h"
#include "tool/memory.h"
#include "tool/text/string.h"

namespace html {

class css_scanner;
class element;
class style_ancestors;
class style_bag;

// Rules come from the small-block allocator: a large sheet makes tens of thousands.
class style_def : public style_prop_bag, public tool::memory::pooled_object {
public:
  struct attribute_test {
    uint32_t name = 0;
    // 0 presence, or the character of the operator: '=', '#' (==), '~', '%', '|', '^', '$', '*'.
    uint32_t op = 0;
    tool::ustring value;
  };
  struct specificity_t {
    uint32_t a = 0, b = 0, c = 0;
    auto operator<=>(const specificity_t&) const = default;
  };

  static constexpr uint32_t any_type = 0xFFFFFFFF;
  static constexpr uint32_t no_pseudo_element = 0x80000000;
  enum pseudo_element_code : uint32_t { before = 0x1000000, after = 0x2000000, marker = 0x4000000, shade = 0x8000000 };
  enum sibling_kind : uint32_t { no_sibling = 0, adjacent_sibling = 1, general_sibling = 2 };
  // The state bit of the root element, and of the scope while matching in one.
  static constexpr uint64_t root_state = 0x8000000000000000ull;

  ~style_def() override;
  tool::chars get_type_name() const override { return tool::chars("html.style_def"); }

  // Reads one compound from the scanner; false when it could not, after skipping to the next
  // "{" or ",". Pseudo-elements are read only when allowed and a bag is given.
  bool parse_compound(style_bag* bag, css_scanner& s, bool allow_pseudo_elements);
  size_t add_attribute_test(const attribute_test& t) { return attribute_tests.push(t); }
  specificity_t specificity() const;
  bool has_pseudo_element() const { return pseudo_element != no_pseudo_element && pseudo_element != 0x80000001 && pseudo_element != 0; }

  // Matching (selector_match.cpp). With the chain of e's ancestors that the cascade keeps, a
  // chain of compounds that names what no ancestor carries fails at once.
  bool match_in_scope(element* e, element* scope, style_ancestors* ancestors = nullptr);
  bool match_compound(element* e, element* scope);
  bool match_compound_tests(element* e, uint64_t state, element* scope);
  bool match_negations(element* e, uint64_t state, element* scope);

  tool::ustring selector_text() const;
  tool::string source_url() const { return texts ? texts->source_url : tool::string(); }

  // The rule's face as a property bag: what its declarations say.
  bool get_style_set(tool::string& out) const override { return declarations && declarations->get_style_set(out); }
  bool get_style_set_base(tool::string& out) const override {
    return declarations && declarations->get_style_set_base(out);
  }
  uint32_t get_content_isolate(uint32_t& out) const override {
    return declarations ? declarations->get_content_isolate(out) : isolate_not_set;
  }
  int32_t get_appearance(uint32_t& out) const override { return declarations ? declarations->get_appearance(out) : not_set; }
  bool has_linked_style() const override { return declarations && declarations->has_linked_style(); }
  bool apply_to(context* ctx, style* target, int flags, bool important) const override {
    return declarations && declarations->apply_to(ctx, target, flags, important);
  }
  void apply_vars(style* target) const override {
    if (declarations) declarations->apply_vars(target);
  }
  bool is_style_rule() const override { return true; }
  // {type: "style-rule", selector, file, lineNo, properties}.
  void definition(tool::value& out) const override;

  // The tests of the place among siblings and of the language and theme, which few compounds
  // have: a record (rare) made by the first of them, null before.
  struct rare_test_set {
    int32_t nth_offset = 0, nth_step = 0;
    int32_t nth_last_offset = 0, nth_last_step = 0;
    uint32_t single_child_of_type = 0;
    uint32_t children_of_type = 0;
    // An nth test is given, also one that selects no position (an argument of 0).
    bool nth_set = false, nth_last_set = false;
    bool only_child = false, first_of_type = false, last_of_type = false, only_of_type = false;
    tool::ustring language;
    tool::ustring theme;
  };
  // The record, made when there is none.
  rare_test_set& rare_tests();

  // Fields in order of size, so that the many compounds of a large sheet carry no padding.
  // Where the rule was written.
  int32_t line = 0;
  // The selector as written, kept in the store of its sheet's texts.
  tool::handle<rule_texts> texts;
  const char* text = nullptr;
  tool::string type_name;
  tool::ustring id;
  first_inline_list<attribute_test> attribute_tests;
  tool::string owner_key;
  tool::handle<style_def> left;
  // The first compound of the :not() list; the others follow through their left links.
  tool::handle<style_def> negations;
  tool::handle<tool::eval::conduit> condition;
  tool::handle<style_prop_list> declarations;
  std::unique_ptr<rare_test_set> rare;
  uint64_t state_mask = 0;
  // Up to eight character-mark ids, low byte first.
  uint64_t mark_set = 0;
  // 0 none, any_type for "*", else a tag id.
  uint32_t type_test = 0;
  uint32_t order = 0;
  // The specificity of the chain, taken when the rule joins a bag.
  specificity_t rule_specificity;
  // The ">" combinators written after this compound.
  int32_t child_count = 0;
  uint32_t level = 0;
  uint32_t pseudo_element = no_pseudo_element;
  std::atomic<int32_t> hit_count{0};
  // The combinator written after this compound, when it is a sibling one (a sibling_kind).
  uint8_t sibling = no_sibling;
  bool bound_attributes = false;
  // Whether the compound or one of its negations tests a state bit.
  bool tests_state = false;

private:
  bool parse_attribute_test(css_scanner& s);
  bool parse_pseudo_class(style_bag* bag, css_scanner& s, tool::wchars name);
  bool parse_pseudo_element(style_bag* bag, css_scanner& s, tool::wchars name);
  bool parse_nth(css_scanner& s, int32_t& step, int32_t& offset);
  bool parse_tag_argument(css_scanner& s, uint32_t& tag);
  bool parse_word_argument(css_scanner& s, tool::ustring& word);
  bool parse_mark_list(css_scanner& s);
  bool parse_negation(style_bag* bag, css_scanner& s);
};

using style_def_list = tool::array<tool::handle<style_def>>;

// A comma-separated list up to a "{", which stays unread: true. At the end of the text it
// answers false but keeps what it read; a selector that cannot be read empties the list.
bool parse_selector_list(style_bag* bag, css_scanner& s, style_def_list& out);
// One selector of a list: its subject compound, or null.
tool::handle<style_def> parse_selector(style_bag* bag, css_scanner& s);

// The state bits of a state name, including "link" and "readonly", which selectors do not
// accept as states.
bool element_state_bits_of(tool::chars name, uint64_t& bits);

// A generated ::before, ::after, ::marker or ::shade node, which matches as its pseudo-element.
bool is_generated_node(const element* e);
// The parent for matching: popups and generated nodes climb to the element they belong to.
element* selector_parent(element* e);

}  // namespace html
