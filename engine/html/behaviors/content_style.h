// The "content-style" sheet a host element (a frame, the rich-text editor) gives the document it
// holds: parsed after the document's own sheets, so that its rules apply inside only.
#pragma once

#include "tool/text/string.h"

namespace html {

class document;
class element;
class view;

namespace behavior {

// The setting resolved against the URL of the host's own document; empty without either.
tool::string content_style_url(element* host);
// Loads the sheet at the URL, judged as the host's document judges what it loads, into the
// held document; a sheet that does not load leaves the document without it.
void load_content_style_sheet(view* v, element* host, document* d, tool::chars url);

}  // namespace behavior
}  // namespace html
