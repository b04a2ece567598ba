// Interning of the strings and values that computed styles store, so that equal names share
// one buffer: the document's narrow and case-blind wide pools, and the process-wide pools of
// "role" texts and "content" values. Each answer is a copy taken while the pool's lock is held,
// since another thread's addition may move the pool's items. The process-wide pools are swept of
// what no style holds any more when a document goes, so that they follow what is in use.
#pragma once

#include "tool/text/slice.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace html {

class document;

// Without a document the text itself is answered.
tool::string intern_string_a(document* d, tool::chars text);
tool::ustring intern_string_ci_w(document* d, tool::wchars text);
// The process-wide pool of exact wide strings.
tool::ustring intern_string_w(tool::wchars text);
// The process-wide pool of "content" values: strictly equal values share one copy.
tool::value intern_content_value(const tool::value& v);
// Lets the process-wide pools drop what only they still hold; documents call it as they go.
void release_unused_interned();

}  // namespace html
