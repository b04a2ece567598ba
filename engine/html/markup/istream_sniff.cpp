// Telling an SVG document from an HTML one before parsing: the first tag, or the DOCTYPE,
// decides.
#include "html/markup/istream.h"
#include "html/markup/markup_scanner.h"
#include "html/markup/tags.h"
#include "tool/unicode/wildcard.h"

namespace html {

bool istream::sniff_svg() {
  bool svg = false;
  {
    markup_scanner scanner(*this, nullptr, nullptr);
    for (;;) {
      int t = scanner.next();
      if (t == markup_scanner::t_text || t == markup_scanner::t_comment || t == markup_scanner::t_pi ||
          t == markup_scanner::t_space)
        continue;
      if (t == markup_scanner::t_start_tag)
        svg = intern_tag_name(scanner.tag_name(), false) == tag::id_svg;
      else if (t == markup_scanner::t_doctype)
        svg = tool::matches_wildcard(scanner.take_text(), u"*svg *");
      break;
    }
  }
  rewind();
  return svg;
}

}  // namespace html
