// The definition at-rules: @const (named values), @mixin (named, parameterised declaration
// groups) and @keyframes (named animation timelines), each stored in the bag's table.
#include <algorithm>

#include "html/css/css_parser.h"
#include "html/css/css_value_parser.h"
#include "html/css/keyframes.h"
#include "html/css/mixin.h"
#include "html/css/style_bag.h"
#include "html/markup/css_property_names.h"
#include "tool/format/number_parse.h"

namespace html {

namespace {

// A failed definition: its warning, then on past the statement.
template <class... A>
void give_up(css_parser& p, int line, const char* format, A... reason) {
  // The optional reason fills the leading "%s" of the format, ahead of the source and line that
  // every message ends with.
  p.report(debug_severity::warning, line, format, reason...);
  skip_declaration(p);
}

// A keyframe position: "from", "to" or a percentage (clamped to 0..1); false otherwise.
bool read_position(css_parser& p, float& at) {
  // Consumes one token whether or not it is a position. The keywords are compared exactly, so
  // "From" is refused.
  int t = p.scanner.css_next_token();
  tool::wchars text = p.scanner.token_text();
  if (t == css_token::name && (text == tool::wchars(u"from") || text == tool::wchars(u"to")))
    return at = text[0] == u't' ? 1.0f : 0.0f, true;
  if (t != css_token::dimension || text.empty() || text.last() != u'%') return false;
  tool::wchars number = text;
  // "50%" gives 50 / 100 = 0.5. "150%" gives 1.5, clamped to 1, and "-10%" is clamped to 0.
  at = float(std::clamp(tool::parse_double(number, 0) / 100.0, 0.0, 1.0));
  return true;
}

// Declarations of one keyframe up to its "}"; a reason on failure.
const char* read_frame_declarations(css_parser& p, keyframe_group& group) {
  // Null means the "}" was reached. The end of the text is not a name either, so an unclosed frame
  // fails with "name expected".
  for (;;) {
    int t = p.scanner.css_next_name_token();
    if (t == u';') continue;
    if (t == u'}') return nullptr;
    if (t != css_token::name) return "name expected";
    tool::string name = css_narrow(p.scanner.token_text());
    if (p.scanner.css_next_name_token() != u':') return "':' expected";
    keyframe_group::declaration d;
    d.property = uint32_t(css_property_id_of(name.c_str()));
    bool important = false;
    if (!css_parse_value_list(p.doc, p.source_url, p.scanner, d.values, important, nullptr, list_form_plain))
      return "property value";
    group.declarations.push(std::move(d));
  }
}

}  // namespace

// Reads "name: value" pairs until ";" or the end of the text, with commas between pairs passed
// over. Each constant is stored as soon as it is read, so those before a faulty pair stay defined.
void parse_const_rule(css_parser& p, style_bag* bag) {
  int line = p.scanner.line;
  tool::string name;
  for (;;) {
    int t = p.scanner.css_next_name_token();
    if (t == u',') continue;
    if (t == u';' || t == css_token::end) return;
    if (t != css_token::name) return give_up(p, line, "wrong @const declaration at (%s(%d))\n");
    // The name is kept in two forms, both taken before the colon is read: the wide one is the
    // table's key, the narrow one goes into the definition.
    name = css_narrow(p.scanner.token_text());
    tool::ustring wide(p.scanner.token_text());
    if (p.scanner.css_next_name_token() != u':') return give_up(p, line, "wrong @const declaration at (%s(%d))\n");
    value_list values;
    bool important = false;
    if (!css_parse_value_list(p.doc, p.source_url, p.scanner, values, important, nullptr, list_form_definitions))
      return give_up(p, line, "wrong @const declaration at (%s(%d))\n");
    // A single value is stored bare, so that "w: 10px" yields a length and not an array of one.
    // Otherwise the values are wrapped in a list.
    tool::value v = values.length() == 1 ? values[0] : tool::value::make_array_of(values, tool::value::list_space_4);
    int64_t i = bag->constants().get_index(wide, true);
    // The lookup above creates the slot if needed, and an empty slot marks a new name. The first
    // definition of a constant therefore wins, and later ones are read but ignored.
    if (!bag->constants()[size_t(i)]) bag->constants()[size_t(i)] = new style_bag::const_def(name, v, p.owner_key());
  }
}

// Builds the mixin aside and puts it in the bag only after the whole body has been read, so a
// failed definition leaves no trace in the table.
void parse_mixin_rule(css_parser& p, style_bag* bag) {
  int line = p.scanner.line;
  const char* format = "wrong @mixin declaration: %s at (%s(%d))\n";
  tool::handle<mixin> m = new mixin();
  if (p.scanner.css_next_name_token() != css_token::name) return give_up(p, line, format, "name expected");
  m->name = p.scanner.token_text();
  int t = p.scanner.css_next_name_token();
  if (t == u'(') {
    // Parameters are separated by spaces alone: "(a b)" declares two, while "(a, b)" fails at the
    // comma.
    for (t = p.scanner.css_next_name_token(); t != u')' && t != css_token::end; t = p.scanner.css_next_name_token()) {
      if (t == u',') return give_up(p, line, format, "'{' expected");
      if (t != css_token::name) return give_up(p, line, format, "name expected");
      m->parameters.push(tool::ustring(p.scanner.token_text()));
    }
    t = p.scanner.css_next_name_token();
  }
  if (t != u'{') return give_up(p, line, format, "'{' expected");
  for (;;) {
    t = p.scanner.css_next_name_token();
    if (t == u';') continue;
    if (t == u'}' || t == css_token::end) break;
    if (t == css_token::at_keyword) {
      // A mixin used inside another is expanded now, its declarations copied in, so it must
      // already be known to the lookup. The stored mixin then holds plain declarations and keeps
      // no link to the inner one.
      tool::handle<mixin> inner = p.lookup ? p.lookup->find_mixin(p.scanner.token_text()) : nullptr;
      if (!inner) {
        tool::ustring name(p.scanner.token_text());
        p.report(debug_severity::warning, p.scanner.line, "unknown mixin '%S' at (%s(%d))\n", name.c_str());
        continue;
      }
      parameter_table bound(32);
      int count = read_mixin_arguments(p, *inner, bound);
      for (const mixin::declaration& d : inner->declarations) {
        mixin::declaration copy{d.property, {}};
        // A count of 0 means nothing was bound, and the values are copied as they stand.
        for (const tool::value& v : d.values) copy.values.push(count ? substitute_parameters(v, bound) : v);
        m->declarations.push(std::move(copy));
      }
      continue;
    }
    if (t != css_token::name) return give_up(p, line, format, "name expected");
    mixin::declaration d;
    d.property = css_narrow(p.scanner.token_text());
    if (p.scanner.css_next_name_token() != u':') return give_up(p, line, format, "':' expected");
    bool important = false;
    if (!css_parse_value_list(p.doc, p.source_url, p.scanner, d.values, important, nullptr, list_form_plain))
      return give_up(p, line, format, "mixin property value");
    m->declarations.push(std::move(d));
  }
  // Tested after the body and not before it, so that the scanner is past the closing "}" even when
  // the mixin is not wanted.
  if (!p.condition_holds) return;
  int64_t i = bag->mixins().get_index(m->name, true);
  // As with constants, the first mixin of a name is kept.
  if (!bag->mixins()[size_t(i)]) bag->mixins()[size_t(i)] = m;
}

void parse_keyframes_rule(css_parser& p, style_bag* bag) {
  int line = p.scanner.line;
  const char* format = "keyframes: %s at (%s(%d))\n";
  tool::handle<keyframes> k = new keyframes();
  if (p.scanner.css_next_name_token() != css_token::name) return give_up(p, line, format, "name expected");
  k->name = p.scanner.token_text();
  if (p.scanner.css_next_name_token() != u'{') return give_up(p, line, format, "'{' expected");
  bool unrecognised = false;
  int t = p.scanner.css_next_token();
  while (t != u'}' && t != css_token::end) {
    if (t == u';') {
      t = p.scanner.css_next_token();
      continue;
    }
    // The token was read only to see whether another frame follows. It is put back because
    // read_position reads its own.
    p.scanner.unread();
    tool::array<float> positions;
    int separator;
    do {
      // An unrecognised position still pushes this default, which keeps the reading in step. It
      // never reaches the table, since the flag discards the whole timeline at the end.
      float at = 1;
      if (!read_position(p, at)) {
        p.report(debug_severity::warning, p.scanner.line, "keyframes: unrecognized position value at (%s(%d))\n");
        unrecognised = true;
      }
      positions.push(at);
      separator = p.scanner.css_next_name_token();
    } while (separator == u',');
    if (separator != u'{') {
      p.report(debug_severity::warning, p.scanner.line, "keyframes: expecting '{' at (%s(%d))\n");
      for (int s = p.scanner.css_next_name_token(); s != u'}' && s != css_token::end; s = p.scanner.css_next_name_token()) {
      }
      return;
    }
    tool::handle<keyframe_group> group = new keyframe_group();
    if (const char* reason = read_frame_declarations(p, *group)) return give_up(p, line, format, reason);
    // The positions of one frame share a single group: "0%, 50% { ... }" adds frames at 0 and 0.5
    // that point to the same declarations, so a change to the group shows in both. Frames stay in
    // source order here.
    for (float at : positions) k->frames.push(keyframes::frame{at, group});
    t = p.scanner.css_next_token();
  }
  // Reading goes on after a bad position so that the rest of the block is consumed and its other
  // errors are reported. Only then is the timeline dropped.
  if (unrecognised) return;
  // Plain assignment: a later @keyframes of the same name replaces the earlier one, unlike
  // constants and mixins.
  bag->keyframe_table()(k->name) = k;
}

}  // namespace html
