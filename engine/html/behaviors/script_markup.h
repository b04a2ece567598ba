// What the script classes of controls that hold a document (frames, the rich-text editor) make
// of their arguments and give back: markup as text or bytes, URLs resolved against the page,
// and the held document written out.
#pragma once

#include "tool/containers/array.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace html {
class element;
}

namespace html::behavior {

// A script's object value as the plain value it stands for: a byte buffer as bytes, an object
// as a map.
tool::value plain_value(const tool::value& given);
// Markup given as text (encoded as UTF-8) or bytes, kept in text; false for anything else.
bool markup_bytes(const tool::value& given, tool::string& text, tool::bytes& out);
// The URL text of a script, percent-encoded and resolved against the host's document.
tool::string script_url(element* host, tool::wchars text);
// The holder's children serialised: a UTF-8 byte-order mark, then their markup.
tool::array<uint8_t> document_bytes(element* holder);

}  // namespace html::behavior
