// The fixed message buffer of internal assertion exceptions: the message is copied in, so that
// it outlives whatever text it came from.
#pragma once

namespace tool {

// Copies at most 255 characters of a zero-terminated text and always terminates; a null text
// gives the empty string.
void copy_to_buf256(char (&buffer)[256], const char* text);

}  // namespace tool
