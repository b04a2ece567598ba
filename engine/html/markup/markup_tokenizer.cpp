/*
 * Turns the scanner's small tokens into whole ones: next_token() pulls from the scanner until it
 * has a start tag with its attributes, an end tag, text or a comment. A start tag can owe further
 * tokens, so read_start_tag() notes the debt in pending_, and the next call settles it before
 * reading on. tag_id stays unchanged between those calls, which is how an owed end tag names its
 * element.
 */
#include "html/markup/markup_tokenizer.h"

#include "html/markup/attribute_names.h"
#include "html/markup/istream.h"
#include "html/markup/tags.h"
#include "html/view/debug_printf.h"

namespace html {

markup_tokenizer::markup_tokenizer(istream& in, markup_scanner::entity_resolver resolver,
                                   markup_scanner::entity_declarer declarer)
    : scanner(in, std::move(resolver), std::move(declarer)) {}

bool markup_tokenizer::next_token(int& kind) {
  follow_up due = pending_;
  // Cleared first, so that the raw-text branch can set a follow-up of its own. A script element
  // holding x takes three calls: start tag, text, end tag; an empty one skips the text.
  pending_ = follow_up::none;
  if (due == follow_up::end_tag) {
    kind = end_tag;
    return true;
  }
  if (due == follow_up::raw_text) {
    end_tag_text = u"</";
    // The cast through uint8_t stops sign extension: a name byte 0xC3 becomes U+00C3, not U+FFC3.
    for (char c : scanner.tag_name()) end_tag_text += char16_t(uint8_t(c));
    // Text cut short by the end of input is kept, and the element closes.
    scanner.read_raw_text(end_tag_text, tag_id == tag::id_script);
    token_text = scanner.take_text();
    kind = end_tag;
    if (token_text.empty()) return true;
    pending_ = follow_up::end_tag;
    kind = text;
    return true;
  }
  for (;;) {
    switch (scanner.next()) {
      case markup_scanner::t_eof: return false;
      case markup_scanner::t_start_tag:
        // Input that ends inside a start tag ends the parse, and the unfinished tag is not
        // reported.
        if (!read_start_tag()) return false;
        kind = start_tag;
        return true;
      case markup_scanner::t_end_tag:
        tag_id = tags.id_of(scanner.tag_name());
        kind = end_tag;
        return true;
      case markup_scanner::t_text:
        token_text = scanner.take_text();
        kind = text;
        return true;
      case markup_scanner::t_comment:
        token_text = scanner.take_text();
        kind = comment;
        return true;
      default: break;  // CDATA, processing instructions, DOCTYPE, declarations, errors
    }
  }
}

bool markup_tokenizer::read_start_tag() {
  tag_id = tags.id_of(scanner.tag_name());
  if (tag_id == 0 || tag_id == -1 || tag_id == -2) {
    tool::string name(scanner.tag_name());
    debug_printf(debug_source::dom, debug_severity::warning, "unrecognized tag <%s> at (%s(%d))\n", name.c_str(),
                 scanner.input().url.c_str(), scanner.input().line);
  }
  attributes.clear();
  self_closing = false;
  for (;;) {
    int t = scanner.next();
    if (t == markup_scanner::t_attribute) {
      add_attribute();
      continue;
    }
    if (t == markup_scanner::t_eof) return false;
    if (t != markup_scanner::t_head_end && t != markup_scanner::t_empty_end) continue;
    self_closing = t == markup_scanner::t_empty_end;
    tag_line = scanner.input().line;
    int32_t model = tags.content_model_of(tag_id);
    // A self-closed raw-text element has no text to read.
    if (tag_id == tag::id_br || model == tag::content_empty || self_closing)
      pending_ = follow_up::end_tag;
    else if (model == tag::content_raw_text)
      pending_ = follow_up::raw_text;
    return true;
  }
}

void markup_tokenizer::add_attribute() {
  tool::chars name = scanner.attribute_name();
  tool::wchars value = scanner.take_text();
  // Passing false keeps the letter case in the key, so two spellings of a name have separate
  // entries. A name over 14 bytes gets a key that find() refuses and keep() ignores, so its id is
  // asked for each time.
  name_id_cache::key key = name_id_cache::key_of(name, false);
  int32_t kept;
  uint32_t id;
  if (attribute_ids_.find(key, kept)) {
    id = uint32_t(kept);
  } else {
    id = attribute_id_of_cstr(scanner.attribute_name_text());
    attribute_ids_.keep(key, int32_t(id));
  }
  // A repeated class adds its names to the first one's.
  if (name == tool::chars("class")) {
    const attribute_item* first = attributes.find(id);
    if (first && !first->value.is_empty()) {
      // Copied before set() is called on the same id: class a followed by class b gives "a b".
      tool::ustring classes = first->value;
      classes += u' ';
      classes += value;
      attributes.set(id, std::move(classes));
      return;
    }
  }
  attributes.set_slice(id, value);
}

}  // namespace html
