// Checks and encodings for the text that goes into a request: a verb must be an HTTP token,
// a line of text may not carry line ends, and the path, query and locations are sent with
// spaces, controls and non-ASCII bytes percent-encoded, so that nothing a caller passes can
// break the request line or add a header.
#pragma once

#include <string>
#include <string_view>

namespace winapi::wininet {

bool is_token(std::string_view text);
// No CR, LF or NUL.
bool is_one_line(std::string_view text);
// Bytes at or below the space, DEL and non-ASCII bytes as %XX; the rest unchanged.
std::string percent_encode_unsafe(std::string_view text);
// A host name or address as it goes into a URL (an IPv6 address in brackets); empty when it
// is not one.
std::string url_host(std::string_view host);

}  // namespace winapi::wininet
