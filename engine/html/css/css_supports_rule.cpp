// @supports: a condition over declarations, each tried on a scratch computed style through the
// property dispatcher while the sheet is read; the block is read only when the condition holds.
// Scripts evaluate a condition alone, through the same reader.
#include "html/css/css_parser.h"
#include "html/css/css_scanner.h"
#include "html/css/css_value_parser.h"
#include "html/dom/document.h"
#include "html/dom/document_context.h"
#include "html/markup/css_property_names.h"
#include "html/style/style.h"
#include "html/style/style_property.h"

namespace html {

namespace {

// Reads and evaluates the condition with one token of look-ahead; every term is evaluated,
// with no short cut. The first error ends the reading where it was met: the look-ahead reads
// as the end from then on and no further token is taken from the sheet.
class supports_reader {
public:
  explicit supports_reader(css_parser& p) : p_(p) { advance(); }

  bool condition() {
    bool holds = term();
    while (kind_ == k_or) {
      advance();
      holds = term() || holds;
    }
    return holds;
  }
  bool at_block() const { return kind_ == u'{'; }
  bool at_end() const { return kind_ == k_end && !error_; }
  // The first error's message; null without one.
  const char* error() const { return error_; }
  bool fail(const char* message) {
    if (!error_) error_ = message;
    kind_ = k_end;
    return false;
  }

private:
  enum : int { k_end = -1, k_name = -2, k_or = -3, k_and = -4, k_not = -5 };

  void advance() {
    if (error_) return;
    int t = p_.scanner.css_next_name_token();
    if (t == css_token::end) kind_ = k_end;
    else if (t == css_token::name) {
      tool::wchars w = p_.scanner.token_text();
      kind_ = w == tool::wchars(u"or") ? k_or : w == tool::wchars(u"and") ? k_and : w == tool::wchars(u"not") ? k_not : k_name;
    } else if (t == u'(' || t == u')' || t == u':' || t == u'{') kind_ = t;
    else fail("unrecognized token");
  }

  bool term() {
    bool holds = negated_factor();
    while (kind_ == k_and) {
      advance();
      holds = negated_factor() && holds;
    }
    return holds;
  }

  bool negated_factor() {
    bool negate = kind_ == k_not;
    if (negate) advance();
    return factor() != negate;
  }

  bool factor() {
    if (kind_ != u'(') return fail("expecting (");
    advance();
    bool holds;
    if (kind_ == k_name) holds = declaration();
    else if (kind_ == u'(') holds = factor();
    else return fail("bad paren expression");
    if (error_) return false;
    if (kind_ != u')') return fail("expecting ')'");
    advance();
    return holds;
  }

  // name ":" value: accepted when the dispatcher takes the value on a scratch style.
  bool declaration() {
    tool::string name = css_narrow(p_.scanner.token_text());
    advance();
    if (kind_ != u':') return fail("expecting ':'");
    tool::value v;
    bool accepted = false;
    if (css_parse_attribute_value(p_.source_url, p_.scanner, v, p_.lookup)) {
      style scratch;
      int32_t id = css_property_id_of(name.c_str());
      if (p_.doc) {
        document_context ctx(p_.doc);
        accepted = set_style_property(&ctx, scratch, uint32_t(id), tool::slice<tool::value>(&v, 1), nullptr);
      } else {
        accepted = set_style_property(nullptr, scratch, uint32_t(id), tool::slice<tool::value>(&v, 1), nullptr);
      }
    }
    advance();
    return accepted;
  }

  css_parser& p_;
  int kind_ = k_end;
  const char* error_ = nullptr;
};

}  // namespace

bool parse_supports_condition(css_parser& p, const char** error, bool* opened_block) {
  supports_reader reader(p);
  bool holds = reader.condition();
  if (opened_block) {
    *opened_block = reader.at_block();
    if (!*opened_block) reader.fail("expecting '{'");
  } else if (!reader.at_end()) {
    reader.fail("unexpected token");
  }
  if (error) *error = reader.error();
  return holds && !reader.error();
}

void parse_supports_rule(css_parser& p, style_bag* bag) {
  int line = p.scanner.line;
  const char* error = nullptr;
  bool at_block = false;
  bool holds = parse_supports_condition(p, &error, &at_block);
  if (error) p.report(debug_severity::warning, line, "@supports: %s at (%s(%d))\n", error);
  if (holds) parse_rule_list_with_key_copy(p, bag);
  else skip_block(p, at_block ? 1 : 0);
}

}  // namespace html
