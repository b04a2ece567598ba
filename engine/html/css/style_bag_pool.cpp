// The style pool of a bag: equal computed styles are interned once and shared by handle, among
// them the styles of the rules written for one class name.
#include "html/css/element_context.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/document_context.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"

namespace html {

uint32_t style_pool_traits::hash(const style& s) { return s.hash(); }
// Records whose transitions differ stay apart, so that no element loses its own transitions, and
// so do records that read their element, so that the marker holds for every element of one.
bool style_pool_traits::equal(const style& a, const style& b) {
  return style::equals(a, b) && style::same_transitions(a, b) && a.reads_element == b.reads_element;
}

tool::handle<style> style_bag::intern_style(const style& s) {
  tool::auto_lock guard(style_pool_lock_);
  // The handle is taken while the lock is held: the next interning may renumber the pool. The
  // pooled record's hash is cached now, so that threads sharing it only ever read it; a record
  // just pooled is a copy of s, whose hash the pool has cached already.
  const tool::handle<style>& pooled = style_pool_.item_at(style_pool_.intern_sweeping(s));
  if (pooled && !pooled->hash_) pooled->hash_ = s.hash();
  return pooled;
}

namespace {

bool rule_is_for_class(const style_def& rule, tool::wchars class_name, uint64_t state) {
  if (rule.state_mask && (rule.state_mask & ~state)) return false;
  if (rule.attribute_tests.is_empty() || !rule.declarations) return false;
  const style_def::attribute_test& first = rule.attribute_tests[0];
  return first.op == u'~' && first.value.to_slice() == class_name;
}

// A subject rule (no compound to its left) of the part's type, or ":root" for the whole control
// ("back"), whose states are all in the state word.
bool rule_is_for_part(const style_def& rule, tool::chars part_name, uint64_t state) {
  if (rule.left || !rule.declarations || !rule.attribute_tests.is_empty()) return false;
  uint64_t states = rule.state_mask & ~style_def::root_state;
  if (states & ~state) return false;
  if (rule.state_mask & style_def::root_state) return rule.type_test == 0 && part_name == tool::chars("back");
  return rule.type_name.to_slice() == part_name;
}

}  // namespace

tool::handle<style> style_bag::class_style(tool::wchars class_name, uint64_t state, element* e) {
  return rules_style([&](const style_def& rule) { return rule_is_for_class(rule, class_name, state); }, e);
}

tool::handle<style> style_bag::part_style(tool::chars part_name, uint64_t state, element* e) {
  return rules_style([&](const style_def& rule) { return rule_is_for_part(rule, part_name, state); }, e);
}

tool::handle<style> style_bag::rules_style(tool::function_ref<bool(const style_def&)> accept, element* e) {
  tool::array<style_prop_list*> blocks;
  for (const tool::handle<style_def>& rule : rules_)
    if (accept(*rule)) blocks.push(rule->declarations.ptr());
  if (blocks.is_empty()) return tool::handle<style>();
  style scratch;
  // Values with var() take the variables of the element the parts belong to.
  element_context ctx(nullptr, e);
  ctx.set_style(&scratch);
  for (style_prop_list* block : blocks) block->apply_vars(&scratch);
  for (bool important : {false, true})
    for (style_prop_list* block : blocks) block->apply_to(&ctx, &scratch, style::merge_all, important);
  return intern_style(scratch);
}

void style_bag::drop_pooled_fonts() {
  tool::auto_lock guard(style_pool_lock_);
  for (size_t i = style_pool_.size(); i-- > 0;) style_pool_.item_at(int64_t(i))->font = nullptr;
}

}  // namespace html
