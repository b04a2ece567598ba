// The markup token layer over the scanner: a start tag with its attributes is one token, the
// tags' content models apply (void elements get their end tag at once, raw-text elements read
// their text up to their own end tag), and the tree builder sees four kinds of token: start
// tag, end tag, text and comment. CDATA outside raw text, processing instructions and DOCTYPE
// never reach the tree; entity declarations act through the declarer.
#pragma once

#include <cstdint>

#include "html/dom/attribute_list.h"
#include "html/markup/markup_scanner.h"
#include "html/markup/name_id_cache.h"
#include "html/markup/tag_lookups.h"
#include "tool/text/string.h"

namespace html {

class markup_tokenizer {
public:
  enum kind : int { start_tag = 0, end_tag = 1, text = 2, comment = 3 };

  markup_tokenizer(istream& in, markup_scanner::entity_resolver resolver, markup_scanner::entity_declarer declarer);

  // False at the end of input; otherwise the kind of the token read.
  bool next_token(int& kind);

  markup_scanner scanner;
  // The tag table's answers, kept for the parse.
  tag_lookups tags;
  // The start or end tag's id (unknown names are added to the tag table).
  int32_t tag_id = 0;
  attribute_list attributes;
  bool self_closing = false;
  // The line on which the start tag's ">" or "/>" was read.
  int32_t tag_line = 0;
  // The start of a raw-text element's end tag as the markup typed its name: "</%S".
  tool::ustring end_tag_text;
  // Text or comment: a slice of the scanner's buffer, valid until the next token.
  tool::wchars token_text;

private:
  enum class follow_up : uint8_t { none, end_tag, raw_text };

  bool read_start_tag();
  void add_attribute();

  follow_up pending_ = follow_up::none;
  // The attribute names' ids, kept for the parse.
  name_id_cache attribute_ids_;
};

}  // namespace html
