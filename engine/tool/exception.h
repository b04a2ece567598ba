// The exception the editing code throws for a broken invariant: the text of the failed check,
// such as "pos.valid()". A logic_error, so that catchers of the standard type still hold.
#pragma once

#include <stdexcept>
#include <string_view>

namespace tool {

class exception : public std::logic_error {
public:
  // Texts are short; one longer than the buffer the catchers read is cut to it.
  static constexpr size_t max_text = 255;
  explicit exception(std::string_view text) : std::logic_error(std::string(text.substr(0, max_text))) {}
};

}  // namespace tool
