// @media, whose rules keep their compiled condition for matching time, and @if with its
// @else, whose condition is evaluated once while the sheet is read.
#include "html/css/css_parser.h"
#include "html/css/media_condition.h"
#include "html/css/style_bag.h"
#include "html/dom/document.h"
#include "tool/eval/compiler.h"
#include "tool/eval/errors.h"

namespace html {

void parse_media_rule(css_parser& p, style_bag* bag) {
  int line = p.scanner.line;
  tool::wchars prelude;
  if (!p.scanner.skip_to(tool::wchars(u"{"), prelude))
    return p.report(debug_severity::warning, line, "invalid @media declaration at (%s(%d))\n");
  // A block without a condition never applies.
  if (is_blank(prelude)) prelude = tool::wchars(u"false");
  // A condition that does not compile (the standard media queries among them) drops its block.
  if (!parse_style_sheet(p, prelude, true, bag)) skip_block(p, 1);
}

void parse_if_rule(css_parser& p, style_bag* bag) {
  int line = p.scanner.line;
  tool::wchars prelude;
  if (!p.scanner.skip_to(tool::wchars(u"{"), prelude))
    return p.report(debug_severity::warning, line, "invalid @if declaration at (%s(%d))\n");
  // An empty condition drops its block, as one that does not compile does.
  if (prelude.empty()) {
    skip_block(p, 1);
    return;
  }
  tool::handle<tool::eval::conduit> c = new tool::eval::conduit(p.source_url.to_slice(), p.condition.ptr());
  tool::eval::compiler compiler(*c, p.source_url.to_slice(), p.scanner.line - 1, bag);
  compiler.compile_expression_list(prelude);
  if (const tool::eval::parse_error* e = compiler.error()) {
    p.report(debug_severity::warning, e->line, "error parsing if expression at (%s(%d))\n");
    skip_block(p, 1);
    return;
  }
  view* v = p.doc ? p.doc->get_document_view() : nullptr;
  bool holds = media_condition_holds(v, p.doc, c.ptr());
  if (holds) parse_rule_list_with_key_copy(p, bag);
  else skip_block(p, 1);
  int t = p.scanner.css_next_selector_token(true);
  if (t != css_token::at_keyword || p.scanner.token_text() != tool::wchars(u"else")) return p.scanner.unread();
  int else_line = p.scanner.line;
  tool::wchars ignored;
  if (!p.scanner.skip_to(tool::wchars(u"{"), ignored))
    return p.report(debug_severity::warning, else_line, "invalid @else declaration at (%s(%d))\n");
  if (holds) skip_block(p, 1);
  else parse_rule_list_with_key_copy(p, bag);
}

}  // namespace html
