// "HTML Format", the system's clipboard format of HTML fragments: a header of byte offsets
// ("StartHTML", "EndHTML", "StartFragment", "EndFragment") and the source URL, then the HTML
// with the fragment between "<!--StartFragment-->" and "<!--EndFragment-->". All offsets count
// bytes of the UTF-8 text.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace html::clipboard {

// The header as read; offsets the text does not give are -1.
struct cf_html_header {
  int64_t start_html = -1, end_html = -1, start_fragment = -1, end_fragment = -1;
  tool::string source_url;
};

// The "HTML Format" text of the HTML (wrapped in the fragment markers unless it holds the
// start marker) with the source URL; empty when the HTML holds the start marker but not the
// end marker, or when an offset would not fit its eight digits.
void make_cf_html(tool::bytes html, tool::chars source_url, tool::array<uint8_t>& out);
cf_html_header read_cf_html_header(tool::bytes text);
// The fragment of "HTML Format" text from another program: by the offsets when they lie in
// order within the text, else between the markers, else all the HTML after the header (whose
// body a reader then takes).
tool::bytes cf_html_fragment(tool::bytes text, const cf_html_header& header);

}  // namespace html::clipboard
