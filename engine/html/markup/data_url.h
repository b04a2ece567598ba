// data: URLs (RFC 2397) as requests take them: "data:" MIME type [";" parameters] "," data,
// the data in base64 when the parameters say so, else percent-encoded.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/text/string.h"

namespace html {

// Stores the MIME type (the header up to its first ";") and the decoded bytes. A URL without
// a comma, or with nothing after it, changes nothing. Always answers true: a data: URL counts
// as answered whatever it holds.
bool decode_data_url(tool::chars text, tool::string& mime_type, tool::array<uint8_t>& data);

}  // namespace html
