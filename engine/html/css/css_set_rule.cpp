// @set: a named style set, a nested bag of rules that elements opt into, optionally built on
// a base set whose rules, sets and constants it takes over; or, for scripts, an anonymous set
// made of a whole text.
#include "html/css/css_parser.h"
#include "html/css/master_style_sheet.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/document.h"
#include "html/style/style_prop_list.h"

namespace html {

namespace {

// The at-rules a set's body accepts.
bool set_body_at_rule(css_parser& p, style_bag* set, tool::wchars name) {
  if (name == tool::wchars(u"set")) parse_set_rule(p, set);
  else if (name == tool::wchars(u"media")) parse_media_rule(p, set);
  else if (name == tool::wchars(u"const")) parse_const_rule(p, set);
  else if (name == tool::wchars(u"mixin")) parse_mixin_rule(p, set);
  else if (name == tool::wchars(u"keyframes")) parse_keyframes_rule(p, set);
  else if (name == tool::wchars(u"if")) parse_if_rule(p, set);
  else return false;
  return true;
}

// The base set: in the parent's sets, then in the master sheet's (not while the master sheet
// itself is read).
tool::handle<style_bag> find_base(const css_parser& p, style_bag* parent, tool::chars name) {
  if (style_bag* found = parent->find_set(name)) return found;
  if (p.doc && p.doc->is_master) return nullptr;
  tool::handle<style_bag> master = get_master_style_bag();
  if (!master || master.ptr() == parent) return nullptr;
  return master->find_set(name);
}

// The body up to its "}" (true) or the end of the text (false).
bool read_set_body(css_parser& p, style_bag* set) {
  style_def_list selectors;
  for (;;) {
    int t = p.scanner.css_next_selector_token(true);
    if (t == css_token::end) return false;
    if (t == u'}') return true;
    if (can_start_selector(t)) {
      p.scanner.unread();
      int line = p.scanner.line;
      if (!parse_selector_list(set, p.scanner, selectors)) {
        p.report(debug_severity::warning, line, "unrecognized css selector at (%s(%d))\n");
        skip_block(p, 0);
      }
      continue;
    }
    if (t == u'{' && !selectors.is_empty()) {
      add_rule_set(p, set, selectors);
      continue;
    }
    selectors.clear();
    if (t == css_token::at_keyword) {
      tool::ustring name(p.scanner.token_text());
      if (set_body_at_rule(p, set, name)) continue;
      p.report(debug_severity::error, p.scanner.line, "AT-rule is not acceptable in this context, at (%s(%d))\n");
    } else {
      if (t == u'{') p.scanner.unread();
      p.report(debug_severity::warning, p.scanner.line, "unrecognized css selector at (%s(%d))\n");
    }
    skip_block(p, 0);
  }
}

// A new set under the parent (none for an anonymous set) built on the base set, with the body
// read into it: up to its "}" for a named set, to the end of the text for an anonymous one.
tool::handle<style_bag> read_set(css_parser& p, style_bag* parent, const tool::string& base_name) {
  tool::handle<style_bag> set = new style_bag(parent);
  if (!base_name.is_empty()) {
    if (tool::handle<style_bag> base = find_base(p, parent, base_name.to_slice()))
      set->take_over(*base);
    else
      p.report(debug_severity::error, p.scanner.line, "in @set statement, parent set %s not found at (%s(%d)) \n",
               base_name.c_str());
  }
  style_bag* saved_lookup = p.lookup;
  css_parser::key_state saved_key = p.save_key();
  p.lookup = set.ptr();
  bool closed = read_set_body(p, set.ptr());
  p.lookup = saved_lookup;
  p.restore_key(saved_key);
  if (closed && !parent) {
    p.report(debug_severity::warning, p.scanner.line, "unexpected token in style block at (%s(%d))\n");
    return nullptr;
  }
  if (!closed && parent) {
    p.report(debug_severity::warning, p.scanner.line, "premature end of style block at (%s(%d))\n");
    return nullptr;
  }
  set->sort_rules();
  return set;
}

// Whether the set would nest too deeply: then its block is skipped.
bool too_deep(css_parser& p, const css_nesting& nesting) {
  if (!nesting.deep()) return false;
  p.report(debug_severity::warning, p.scanner.line, "blocks nested too deeply at (%s(%d))\n");
  skip_block(p, 0);
  return true;
}

}  // namespace

tool::handle<style_bag> parse_set_rule(css_parser& p, style_bag* parent) {
  css_nesting nesting(p.scanner);
  if (too_deep(p, nesting)) return nullptr;
  tool::string name, base_name;
  int line = p.scanner.line;
  int t = p.scanner.css_next_selector_token(true);
  if (t == css_token::name) name = css_narrow(p.scanner.token_text());
  t = name.is_empty() ? css_token::error : p.scanner.css_next_selector_token(true);
  if (t == u'<' && p.scanner.css_next_selector_token(true) == css_token::name) {
    base_name = css_narrow(p.scanner.token_text());
    t = p.scanner.css_next_selector_token(true);
  }
  if (t != u'{') {
    p.report(debug_severity::error, line, "in @set statement at (%s(%d))\n");
    skip_block(p, 0);
    return nullptr;
  }
  tool::handle<style_bag> set = read_set(p, parent, base_name);
  if (set) {
    set->set_parent(parent);
    parent->style_sets()(name) = set;
  }
  return set;
}

tool::handle<style_bag> parse_style_set(css_parser& p) {
  css_nesting nesting(p.scanner);
  if (too_deep(p, nesting)) return nullptr;
  return read_set(p, nullptr, tool::string());
}

}  // namespace html
