// Elements whose parsing has effects beyond the tree: META (the charset, URL aliases) before it
// is inserted, and STYLE, LINK, SCRIPT and TEMPLATE when they close.
#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/markup/istream.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "tool/text/string_convert.h"
#include "tool/text/text_ops.h"

namespace html {

namespace {

// Passes what a META declares to the input stream or the document, and finishes certain elements
// once they close. A charset goes to the stream's encoding, an alias to the document's URL map.
// Style sheets take their id from the document and are announced to it last, with id and line
// already set.
tool::string utf8_without_bom(const tool::ustring& s) { return tool::to_utf8_bom(s, false); }

// The charset named by a Content-Type value; "system" when it names none.
tool::string content_type_charset(const tool::ustring& content) {
  tool::string lower = tool::to_lower(utf8_without_bom(content));
  int64_t at = tool::chars(lower).index_of(tool::chars("charset="));
  if (at < 0) return tool::string("system");
  // Skips the 8 characters of "charset=": in "text/html; charset=UTF-8" the match is at 11, so the
  // text from 19 gives "utf-8".
  return tool::string(tool::trim(tool::chars(lower).sub(size_t(at) + 8)));
}

bool equal_ignoring_ascii_case(const tool::ustring& s, const char* ascii) {
  return tool::to_lower(utf8_without_bom(s)) == tool::string(ascii);
}

}  // namespace

// Content-Type is tested first, so a charset attribute beside it is not read, and the result is
// true even when the encoding falls back to "system". An alias alone returns false.
bool tree_builder::meta_consumes(element* e) {
  const attribute_list& a = e->attributes;
  tool::ustring value;
  if (a.try_get(attribute_id_of(tool::string("http-equiv")), value) && equal_ignoring_ascii_case(value, "content-type")) {
    in_.set_encoding(content_type_charset(a.get(attribute_id_of(tool::string("content")))));
    return true;
  }
  if (a.try_get(attribute_id_of(tool::string("charset")), value)) {
    in_.set_encoding(utf8_without_bom(value));
    return true;
  }
  if (a.try_get(attribute_id_of(tool::string("alias")), value)) {
    tool::string target = a.get_url(document_->get_url().href, attribute::id_href);
    // An empty target registers nothing, so an earlier alias of that name stays.
    if (!target.is_empty()) document_->url_aliases.set(utf8_without_bom(value), target);
  }
  return false;
}

void tree_builder::on_element_closed(element* e) {
  switch (e->tag_id()) {
    case tag::id_style:
      e->add_sequential_id(document_->next_style_block_id());
      e->add_line_number(tokenizer_.tag_line);
      document_->on_style_sheets_changed(e);
      break;
    case tag::id_link:
      // The match is exact: "alternate stylesheet" takes no id and announces nothing.
      if (e->attributes.get(attribute::id_rel) == u"stylesheet") {
        e->add_sequential_id(document_->next_style_block_id());
        e->add_line_number(tokenizer_.tag_line);
        document_->on_style_sheets_changed(e);
      }
      break;
    case tag::id_script: e->add_line_number(tokenizer_.tag_line); break;
    case tag::id_template: e->attach_template_content(); break;
    default: break;
  }
}

}  // namespace html
