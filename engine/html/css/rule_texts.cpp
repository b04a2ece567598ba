// Blocks start small, since a query or a style attribute keeps one selector text or none.
#include "html/css/rule_texts.h"

#include <algorithm>

namespace html {

const char* rule_texts::keep(tool::chars text) {
  constexpr size_t first_block = 256, largest_block = 64 * 1024;
  uint32_t length = uint32_t(std::min<size_t>(text.length, UINT32_MAX));
  size_t size = sizeof length + length;
  if (blocks_.is_empty() || blocks_.last().capacity() - blocks_.last().length() < size) {
    size_t room = blocks_.is_empty() ? first_block : std::min(blocks_.last().capacity() * 2, largest_block);
    blocks_.push(tool::array<char>());
    blocks_.last().reserve(std::max(room, size));
  }
  tool::array<char>& block = blocks_.last();
  const char* kept = block.append(reinterpret_cast<const char*>(&length), sizeof length).start;
  block.append(text.start, length);
  return kept;
}

}  // namespace html
