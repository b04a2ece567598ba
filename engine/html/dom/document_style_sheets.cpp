// The document's side of STYLE and LINK elements and of sheets loaded by URL: the owner keys
// that keep their sheets in source order, the language test, the fetch and the parse into the
// document's style bag, and the parse of a sheet whose data arrives later.
#include "html/css/css_parser.h"
#include "html/css/sheet_fetch.h"
#include "html/css/style_bag.h"
#include "html/css/style_keys.h"
#include "html/dom/document.h"
#include "html/dom/element_walker.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/request.h"
#include "html/markup/tags.h"
#include "html/view/debug_printf.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "tool/format/format.h"
#include "tool/text/string_convert.h"
#include "tool/text/text_split.h"
#include "tool/text/ustring_ignore_case.h"

namespace html {

namespace {

// Whether the language is one of the words of a "forlang" list (";" or "," between them).
bool lists_language(tool::wchars list, tool::wchars lang) {
  tool::tokenizer<char16_t> words(list, tool::wchars(u";,"));
  for (tool::wchars word; words.next(word);)
    if (tool::ustring_ignore_case::equal(tool::trim(word), lang)) return true;
  return false;
}

// The STYLE or LINK element whose sheet has that owner key; null for other sheets (imports,
// style sets).
element* sheet_owner(document* d, const tool::string& key) {
  for (element* e = next_element_in_order(d, d); e; e = next_element_in_order(e, d))
    if ((e->tag_id() == tag::id_link || e->tag_id() == tag::id_style) && e->get_sequential_id() == key) return e;
  return nullptr;
}

// Inline text, or the UTF-8 bytes of a fetched sheet.
template <class T>
void parse_sheet(document* d, const tool::string& key, T text, const tool::string& url, int line, tool::wchars media) {
  css_parser p(key, text, d, url, line);
  parse_style_sheet(p, media, false, nullptr);
}

}  // namespace

tool::string document::next_style_block_id() {
  // The counter starts at 64, so the first key is "A".
  ++style_block_counter;
  return style_key(uint32_t(style_block_counter - 65));
}

void document::on_style_sheets_changed(element* e) {
  if (!style_switch || needs_style_refresh()) return;
  if (e->is_empty_content()) {
    uint32_t url_name = e->tag_id() == tag::id_style ? attribute::id_src
                        : e->tag_id() == tag::id_link ? attribute::id_href
                                                      : attribute::id_unknown;
    if (url_name != attribute::id_unknown && !e->attributes.get(url_name).is_empty() &&
        !e->attributes.has(attribute::id_disabled))
      add_style_block(e, tool::wchars());
    return;
  }
  // A non-empty element is inline style whatever its attributes say.
  node* first = e->get_first_child();
  if (first && first->is_text()) add_style_block(e, first->get_text_slice());
}

bool document::add_style_block(element* e, tool::wchars text) {
  view* v = get_document_view();
  if (!v || !style_switch) return false;
  tool::string key = e->get_sequential_id();
  if (key.is_empty()) {
    key = next_style_block_id();
    e->add_sequential_id(key);
  }
  int line = e->source_line();
  if (line == int(0x80000000u)) line = 1;
  // Text given is inline style whatever the element's URL attribute says.
  tool::string url;
  if (text.empty())
    url = e->attributes.get_url(get_url().href, e->tag_id() == tag::id_link ? attribute::id_href : attribute::id_src);
  tool::ustring lang = e->get_lang();
  tool::ustring forlang = e->attributes.get(attribute::id_forlang);
  if (!lang.is_empty() && !forlang.is_empty() && !lists_language(forlang, lang)) {
    debug_printf(debug_source::css, debug_severity::warning, "style declaration skipped, language %S mismatch %S at (%s(%d))\n",
                 lang.c_str(), forlang.c_str(), get_url().href.c_str(), line);
    return true;
  }
  tool::ustring media = e->attributes.get(attribute::id_media);
  if (url.is_empty()) {
    if (styles.has_sheet(tool::format("%s#%d", get_url().href.c_str(), line).to_slice())) return false;
    parse_sheet(this, key, text, get_url().href, line, media);
  } else {
    fetched_sheet sheet;
    if (styles.has_sheet(url.to_slice()) || !fetch_style_sheet(this, url, key, tool::wchars(), sheet)) return false;
    parse_sheet(this, key, sheet.text, url, 1, media);
  }
  v->request_update(this, 5);
  return true;
}

bool document::load_style_sheet(tool::chars url) {
  if (!get_document_view() || !style_switch || styles.has_sheet(url)) return false;
  tool::string key(style_set_sheet_key);
  fetched_sheet sheet;
  if (!fetch_style_sheet(this, tool::string(url), key, tool::wchars(), sheet)) return false;
  parse_sheet(this, key, sheet.text, tool::string(url), 1, tool::wchars());
  return true;
}

void document::on_style_sheet_data(view* v, request* r) {
  tool::handle<request> done(r);
  if (!r->ok) return on_style_sheet_failed(v, r);
  tool::bytes sheet = r->data_bytes();
  if (sheet.empty()) return;
  tool::ustring media = tool::ustring::construct_utf8(
      tool::bytes(reinterpret_cast<const uint8_t*>(r->media.c_str()), r->media.length()));
  parse_sheet(this, r->owner_key, sheet, r->url, 1, media);
  invalidate_style(v, false);
  update_state_styles(v);
  ensure_layout(v);
}

void document::on_style_sheet_failed(view* v, request* r) {
  debug_printf(debug_source::css, debug_severity::warning, "failed to load style sheet \"%s\", status %d\n", r->url.c_str(),
               int(r->status));
  if (element* owner = sheet_owner(this, r->owner_key); owner && v)
    v->post_event(event_behavior(owner, event_behavior::type_image_error), false);
}

}  // namespace html
