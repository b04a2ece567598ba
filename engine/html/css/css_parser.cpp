// The parser object, the sheet entry point with its media condition, the rule-list loop with
// the at-rule dispatch, and the skipping that recovery relies on.
#include "html/css/css_parser.h"

#include "html/css/media_condition.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/css/style_keys.h"
#include "html/dom/document.h"
#include "html/style/style_prop_list.h"
#include "tool/eval/compiler.h"
#include "tool/eval/errors.h"
#include "tool/unicode/uchar_class.h"

namespace html {

namespace {

// The at-rules that a sheet accepts; false for a name it does not know.
bool dispatch_at_rule(css_parser& p, style_bag* bag, tool::wchars name) {
  // The segment advances after @import whether or not a sheet was loaded, since
  // parse_import_rule() hands back no result.
  if (name == tool::wchars(u"media")) parse_media_rule(p, bag);
  else if (name == tool::wchars(u"import")) parse_import_rule(p), p.next_segment();
  else if (name == tool::wchars(u"set")) parse_set_rule(p, bag);
  else if (name == tool::wchars(u"const")) parse_const_rule(p, bag);
  else if (name == tool::wchars(u"mixin")) parse_mixin_rule(p, bag);
  else if (name == tool::wchars(u"keyframes")) parse_keyframes_rule(p, bag);
  else if (name == tool::wchars(u"include")) parse_include_rule(p);
  else if (name == tool::wchars(u"font-face")) parse_font_face_rule(p);
  else if (name == tool::wchars(u"if")) parse_if_rule(p, bag);
  else if (name == tool::wchars(u"supports")) parse_supports_rule(p, bag);
  else if (name == tool::wchars(u"image-map")) parse_image_map_rule(p);
  else return false;
  return true;
}

}  // namespace

bool is_blank(tool::wchars text) {
  for (char16_t c : text)
    if (!tool::is_space(c)) return false;
  return true;
}

// The result of parse_declarations() is not looked at, so the selectors become rules with whatever
// the block left in the list. For `a, b { color: red }` the same list goes to add_rule() twice.
void add_rule_set(css_parser& p, style_bag* bag, style_def_list& selectors) {
  // Taken while the block is read, so that a reading nested in it would make its own.
  tool::handle<style_prop_list> room = std::move(p.declaration_room);
  if (!room) room = new style_prop_list();
  parse_declarations(p, room.ptr());
  tool::handle<style_prop_list> declarations = new style_prop_list();
  declarations->owner = bag;
  declarations->take_declarations(*room);
  p.declaration_room = std::move(room);
  tool::string key = p.owner_key();
  for (const tool::handle<style_def>& s : selectors) {
    s->condition = p.condition;
    bag->add_rule(key, s.ptr(), declarations.ptr());
  }
  selectors.clear();
}

bool can_start_selector(int t) {
  switch (t) {
    case css_token::name: case css_token::hash_name: case css_token::colon_name: case css_token::double_colon_name:
    case css_token::dot_name: case u'(': case u'*': case u'[': return true;
    default: return false;
  }
}

// The segment starts at -1, so until begin_segments() or next_segment() runs, rules get the owner
// key unchanged.
css_parser::css_parser(const tool::string& owner_key, tool::wchars text, document* d, const tool::string& source_url,
                       int first_line)
    : scanner(text, source_url, first_line), source_url(source_url), doc(d),
      lookup(bag_of(d)), key_(owner_key), rule_key_(owner_key) {}

style_bag* css_parser::bag_of(document* d) { return d ? &d->get_style_bag() : nullptr; }

void css_parser::make_rule_key() { rule_key_ = segment_ < 0 ? key_ : key_ + style_key(uint32_t(segment_)).to_slice(); }

// The current rule key becomes the base that segment codes are added to. With key K, a sheet's
// first rules get K+code(0). A sheet imported there starts from that key, so its own first rules
// get K+code(0)+code(0), and after the import the outer sheet goes on with K+code(1).
void css_parser::begin_segments() {
  key_ = rule_key_;
  segment_ = 0;
  make_rule_key();
}

void parse_rule_list_with_key_copy(css_parser& p, style_bag* bag) {
  css_parser::key_state saved = p.save_key();
  parse_rule_list(p, bag);
  p.restore_key(saved);
}

// Braces are not counted here: the first "}" token ends the skip, whichever block it closes.
int skip_declaration(css_parser& p) {
  for (;;) {
    int t = p.scanner.css_next_token();
    if (t == css_token::end || t == u';' || t == u'}') return t;
  }
}

block_declaration next_block_declaration(css_parser& p, tool::ustring& name) {
  int t = p.scanner.css_next_name_token();
  while (t == u';') t = p.scanner.css_next_name_token();
  if (t == u'}' || t == css_token::end) return block_declaration::ended;
  if (t != css_token::name) return block_declaration::malformed;
  // Copied out before the ":" is read, because token_text() is a view of the scanner's buffer and
  // the next token reuses that buffer.
  name = p.scanner.token_text();
  return p.scanner.css_next_name_token() == u':' ? block_declaration::named : block_declaration::malformed;
}

int skip_block(css_parser& p, int depth) { return p.scanner.skip_block(depth); }

// With keep clear, a false condition means that the text is not read at all; with keep set, it is
// read either way and its rules carry the condition. The early returns come before any parser
// state is changed, so they have nothing to restore.
bool parse_style_sheet(css_parser& p, tool::wchars media, bool keep, style_bag* bag) {
  if (!bag) bag = p.doc ? &p.doc->get_style_bag() : nullptr;
  if (!bag) return false;
  tool::handle<tool::eval::conduit> previous = p.condition;
  bool previous_holds = p.condition_holds;
  tool::hash_table<tool::ustring, tool::handle<style_bag::const_def>> saved_constants;
  bool restore_constants = false;
  if (!media.empty()) {
    tool::handle<tool::eval::conduit> c = new tool::eval::conduit(p.source_url.to_slice(), previous.ptr());
    tool::eval::compiler compiler(*c, p.source_url.to_slice(), p.scanner.line - 1, bag);
    tool::wchars rest = media;
    compiler.compile_expression_list(rest);
    if (const tool::eval::parse_error* e = compiler.error()) {
      p.report(debug_severity::warning, e->line, "error parsing media section at (%s(%d))\n");
      return false;
    }
    if (!is_blank(rest)) return false;
    view* v = p.doc ? p.doc->get_document_view() : nullptr;
    bool holds = media_condition_holds(v, p.doc, c.ptr());
    if (!holds) {
      if (!keep) return false;
      // A block whose condition is false is still read for its rules, but an @const in it must not
      // change the constants seen after it: the table is copied here and put back once the rules
      // are read.
      saved_constants = bag->constants();
      restore_constants = true;
    }
    p.condition = c;
    p.condition_holds = holds;
  }
  // A @media block stays in the segment of the sheet around it, so its rules share the key of
  // their neighbours.
  if (!keep) p.begin_segments();
  parse_rule_list(p, bag, !keep);
  if (restore_constants) bag->constants() = saved_constants;
  p.condition = previous;
  p.condition_holds = previous_holds;
  // Sorting once per sheet is enough: a @media block's rules are sorted with its sheet's.
  if (!keep && p.doc) p.doc->get_style_bag().sort_rules();
  return true;
}

bool parse_rule_list(css_parser& p, style_bag* bag, bool whole_text) {
  css_nesting nesting(p.scanner);
  if (nesting.deep()) {
    p.report(debug_severity::warning, p.scanner.line, "blocks nested too deeply at (%s(%d))\n");
    // The "{" of a nested block has already been read, so counting starts at depth 1 and the skip
    // ends at that block's own "}".
    skip_block(p, 1);
    return true;
  }
  style_def_list selectors;
  int selector_line = p.scanner.line;
  for (;;) {
    int t = p.scanner.css_next_selector_token(true);
    if (t == css_token::end) return true;
    if (can_start_selector(t)) {
      // The token is handed back because parse_selector_list() reads the selector from its first
      // token; unread() also resets the line, which is why the line is taken after it.
      p.scanner.unread();
      selector_line = p.scanner.line;
      if (parse_selector_list(bag, p.scanner, selectors)) continue;
      t = css_token::error;
    } else if (t == u'{' && !selectors.is_empty()) {
      add_rule_set(p, bag, selectors);
      continue;
    } else if (t == u'}' && !whole_text) {
      return true;
    } else if (t == css_token::at_keyword) {
      selectors.clear();
      tool::ustring name(p.scanner.token_text());
      // An unknown name is not reported here. For `@foo { a { } }` the loop next meets "{" with no
      // selectors waiting, reports that and skips the block, inner braces included.
      dispatch_at_rule(p, bag, name);
      continue;
    }
    selectors.clear();
    p.report(debug_severity::warning, selector_line, "unrecognized css selector at (%s(%d))\n");
    // A stray "}" at the level of a whole text closes nothing: the rest of the text is read on.
    if (t == u'}') continue;
    // Put back so that skip_block() counts it from depth 0. In `{ a { } b { } }` the skip would
    // otherwise end at the first inner "}", and `b { }` would be read as a rule.
    if (t == u'{') p.scanner.unread();
    skip_block(p, 0);
  }
}

}  // namespace html
