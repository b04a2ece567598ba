// The client's side of the WebSocket opening handshake (RFC 6455, version 13): the key it
// sends, the accept value the server must answer with, and the check of the response.
#pragma once

#include "tool/text/string.h"

namespace http {

// A new key: 16 strong random bytes in base64 (24 characters); empty when there was no random.
tool::string make_websocket_key();
// Base64 of the SHA-1 digest of the key followed by the protocol's GUID.
tool::string websocket_accept_for(tool::chars key);

enum class handshake_answer { incomplete, accepted, refused, too_large };

struct handshake_response {
  handshake_answer answer = handshake_answer::incomplete;
  size_t length = 0;       // of the response with its empty line, when complete
  tool::chars first_line;  // the status line, for the refusal's text
};

// The bytes received so far against the key sent: incomplete until the empty line has come;
// accepted for status 101 with the right Sec-WebSocket-Accept.
handshake_response read_handshake_response(tool::chars received, tool::chars key, size_t limit);

}  // namespace http
