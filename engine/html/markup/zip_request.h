// Zip archives that arrive as the data of a document or style-sheet request: the archive is
// opened and the request's data becomes its entry document, so that the archive, mounted on
// the view, answers the entry document's relative URLs.
#pragma once

#include "tool/codecs/cabinet.h"
#include "tool/resource.h"

namespace html {

class request;

// The requested URL names the archive and, after its last "#", the entry item; without one
// the entry is the first of "index.htm", "index.html", "main.htm", "main.html". On success
// the request's data is the entry's bytes, its final URL the archive's prefix and the entry
// path, and the archive (based at that prefix) is the answer. Null, with the request
// unchanged, for data that does not open as a zip archive, an archive that does not read to
// its end or whose unpacked total would pass the largest response size, and one without an
// entry document.
tool::handle<tool::cabinet> mount_zip_request(request* r);

}  // namespace html
