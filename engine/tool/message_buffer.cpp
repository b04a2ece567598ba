// Copies a message into the fixed buffer, cut to 255 bytes and always terminated.
#include "tool/message_buffer.h"

#include <cstddef>

namespace tool {

void copy_to_buf256(char (&buffer)[256], const char* text) {
  size_t n = 0;
  if (text)
    for (; n < sizeof(buffer) - 1 && text[n]; ++n) buffer[n] = text[n];
  buffer[n] = 0;
}

}  // namespace tool
