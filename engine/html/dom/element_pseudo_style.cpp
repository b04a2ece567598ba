// The style of marked text (::mark rules): the element's character fields with the
// declarations of the mark rules that name any mark of the text's mark set, completed against
// the element's style.
#include "html/css/element_context.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/markup/char_marks.h"
#include "html/style/matched_styles.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"

namespace html {

namespace {

// Whether one of the rule's mark ids (eight bytes, low first, 0 ending them) is in the set.
bool pseudo_style_names_mark(uint64_t rule_marks, uint64_t marks) {
  for (; rule_marks & 0xFF; rule_marks >>= 8)
    if (marks_hold(marks, uint8_t(rule_marks))) return true;
  return false;
}

}  // namespace

tool::handle<style> element::compute_pseudo_style(view* v, uint64_t marks) {
  tool::handle<style> own = used_style;
  document* d = get_owner_document();
  if (!d || computed_style->is_placeholder()) return own;
  element_handle hold(this);
  matched_styles acc;
  const style* parent = nullptr;
  cascade_style(parent, v, d, acc);
  tool::handle<style> s(new style());
  style::merge_defined(s.ptr(), computed_style.ptr(), style::merge_char);
  element_context ctx(v, this, d);
  ctx.set_style(s.ptr());
  for (const matched_styles::mark_rule& m : acc.mark_rules)
    if (m.rule && m.rule->declarations && pseudo_style_names_mark(m.rule->mark_set, marks)) m.rule->declarations->apply_vars(s.ptr());
  for (bool important : {false, true})
    for (const matched_styles::mark_rule& m : acc.mark_rules)
      if (m.rule && m.rule->declarations && pseudo_style_names_mark(m.rule->mark_set, marks))
        m.rule->declarations->apply_to(&ctx, s.ptr(), style::merge_all, important);
  s->inherit(v, this, *own);
  return d->get_style_bag().intern_style(*s);
}

}  // namespace html
