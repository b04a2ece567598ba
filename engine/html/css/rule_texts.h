// The texts of the selectors read from one style sheet text, kept together in UTF-8 beside the
// sheet's URL: each rule holds a slice of them and the store, which goes with its last rule.
// A large sheet then makes a few blocks of text instead of a string for every selector.
#pragma once

#include <cstdint>
#include <cstring>

#include "tool/containers/array.h"
#include "tool/resource.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace html {

class rule_texts : public tool::resource {
public:
  explicit rule_texts(const tool::string& source_url) : source_url(source_url) {}

  // A copy of the text that lasts as long as the store, behind its length: the one pointer
  // is all a rule keeps.
  const char* keep(tool::chars text);
  // The text of a pointer keep() gave.
  static tool::chars text_at(const char* kept) {
    uint32_t length;
    std::memcpy(&length, kept, sizeof length);
    return tool::chars(kept + sizeof length, length);
  }

  const tool::string source_url;

private:
  // Blocks are filled up to the room they were made with and never grow, so that what they
  // hold stays where it is; each new block is twice as large as the last, up to a limit.
  tool::array<tool::array<char>> blocks_;
};

}  // namespace html
