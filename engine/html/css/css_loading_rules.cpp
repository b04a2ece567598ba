// The at-rules that reach out for other resources: @import parses a further sheet in place,
// @include names a script for the document, @font-face installs a font under a family name.
#include "html/css/css_parser.h"
#include "html/css/css_value_parser.h"
#include "html/css/sheet_fetch.h"
#include "html/dom/document.h"
#include "html/style/keyword_table.h"
#include "html/style/style_values.h"
#include "html/view/view.h"
#include "tool/unicode/wildcard.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

// Imports nest at most this deep, cycles or not.
constexpr int max_import_depth = 16;

// Whether the URL is being parsed up the chain of imports, or the chain is too long.
bool import_would_cycle(const css_parser& p, const tool::string& url) {
  int depth = 0;
  for (const css_parser* q = &p; q; q = q->importer, ++depth)
    if (q->source_url == url || depth >= max_import_depth) return true;
  return false;
}

// An @import or @include message: it shows the URL being loaded where others show the source.
template <class... A>
void report_loading(const css_parser& p, const tool::string& url, int severity, const char* format, A... args) {
  debug_printf(debug_source::css, severity, format, args..., url.c_str(), p.scanner.line);
}

// The sheet an import parses: fetched, or the bytes an earlier import of the URL into the
// document kept (each import parses it in its own place, under its own media). A document
// imports at most style_bag::max_imports times, repeats included, so that sheets importing
// each other many times cannot multiply the work.
bool imported_sheet_text(const css_parser& p, const tool::string& url, const tool::string& owner_key, tool::wchars media,
                         fetched_sheet& sheet) {
  if (!p.doc) return fetch_style_sheet(p.doc, url, owner_key, media, sheet);
  style_bag& bag = p.doc->get_style_bag();
  switch (bag.enter_import(url, owner_key, sheet)) {
    case style_bag::import_loaded: return true;
    case style_bag::import_new:
      if (!fetch_style_sheet(p.doc, url, owner_key, media, sheet)) return false;
      bag.keep_imported_sheet(url, sheet);
      return true;
    case style_bag::import_over_limit: break;
  }
  report_loading(p, url, debug_severity::error, "in @import statement at (%s(%d))\n");
  return false;
}

}  // namespace

bool load_imported_sheet(css_parser& p, const tool::string& owner_key, const tool::string& url, tool::wchars media) {
  tool::string resolved = css_resolve_url(p.source_url, url);
  if (import_would_cycle(p, resolved)) {
    report_loading(p, resolved, debug_severity::error, "in @import statement at (%s(%d))\n");
    return false;
  }
  fetched_sheet sheet;
  if (!remote_sheet_may_load(p, resolved) || !imported_sheet_text(p, resolved, owner_key, media, sheet)) return false;
  css_parser imported(owner_key, sheet.text, p.doc, resolved, 1);
  imported.importer = &p;
  parse_style_sheet(imported, media, false, nullptr);
  return true;
}

void parse_import_rule(css_parser& p) {
  int t = p.scanner.css_next_token();
  if (t != css_token::string && t != css_token::url) {
    report_loading(p, tool::string(), debug_severity::error, "in @import statement at (%s(%d))\n");
    skip_declaration(p);
    return;
  }
  tool::string url = css_resolve_url(p.source_url, css_narrow(p.scanner.token_text()));
  tool::wchars media;
  if (!p.scanner.skip_to(tool::wchars(u";"), media)) {
    report_loading(p, url, debug_severity::error, "in @import statement at (%s(%d))\n");
    return;
  }
  load_imported_sheet(p, p.owner_key(), url, media);
}

void parse_include_rule(css_parser& p) {
  tool::string type, location;
  bool ok = p.scanner.css_next_token() == css_token::string;
  if (ok) type = css_narrow(p.scanner.token_text());
  int t = ok ? p.scanner.css_next_token() : css_token::error;
  ok = t == css_token::string || t == css_token::url;
  if (ok) location = css_resolve_url(p.source_url, css_narrow(p.scanner.token_text()));
  for (t = ok ? p.scanner.css_next_token() : css_token::error; ok && t == css_token::name; t = p.scanner.css_next_token()) {
  }
  if (!ok || (t != u';' && t != css_token::end)) {
    report_loading(p, location, debug_severity::error, "in @include statement at (%s(%d)):\n");
    if (t != u';' && t != css_token::end) skip_declaration(p);
    return;
  }
  view* v = p.doc ? p.doc->get_document_view() : nullptr;
  if (v && tool::matches_wildcard(type.to_slice(), "*/*script"))
    v->include_script(p.doc, css_resolve_url(p.source_url, location).to_slice(), type.to_slice());
}

void parse_font_face_rule(css_parser& p) {
  int line = p.scanner.line;
  auto fail = [&] {
    p.report(debug_severity::error, line, "in @font-face statement at (%s(%d))\n");
    skip_declaration(p);
  };
  if (p.scanner.css_next_name_token() != u'{') return fail();
  font_face face;
  for (tool::ustring name;;) {
    block_declaration d = next_block_declaration(p, name);
    if (d == block_declaration::ended) break;
    tool::value v;
    if (d == block_declaration::malformed || !css_parse_value_token(p.doc, p.source_url, p.scanner, v)) return fail();
    if (name == u"font-family") {
      if (!v.is_string()) return fail();
      face.family = v.get_string();
    } else if (name == u"src") {
      if (!v.is_string()) return fail();
      tool::string text = css_narrow(v.get_chars());
      face.url = v.units() == tool::value::string_url ? text : css_resolve_url(p.source_url, text);
    } else if (name == u"font-style") {
      if (!v.is_string() && v.type() != tool::value::t_null && v.type() != tool::value::t_enum && v.type() != tool::value::t_int)
        return fail();
      face.style = font_style_from_value(v);
    } else if (name == u"font-weight") {
      if (!parse_font_weight_value(face.weight, v)) return fail();
    }
  }
  if (face.family.is_empty() || face.url.is_empty()) {
    p.report(debug_severity::error, line, "in @font-face statement, declaration is not complete at (%s(%d))\n");
    return;
  }
  fetch_font(p, face);
}

}  // namespace html
