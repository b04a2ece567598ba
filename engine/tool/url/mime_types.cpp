// MIME type look-up: a binary search of the sorted extension table.
#include "tool/url/mime_types.h"

#include <algorithm>

#include "tool/url/mime_table.h"
#include "tool/text/string.h"

namespace tool {

chars mime_type_by_extension(chars extension) {
  const mime_row* end = mime_rows + mime_row_count;
  // The search needs the rows in ascending byte order of extension, upper case before lower; a row
  // out of order can be missed.
  const mime_row* row = std::lower_bound(mime_rows, end, extension, [](const mime_row& r, chars ext) {
    return std::string_view(r.extension) < std::string_view(ext.start, ext.length);
  });
  // The search gives the first row not below the extension, which may be a different one.
  if (row == end || !(chars(row->extension) == extension)) return chars();
  chars types(row->types);
  int64_t comma = types.index_of(',');
  return comma < 0 ? types : types.head(size_t(comma));
}

string mime_type_of(chars file_name) {
  // "a.tar.gz" looks up "gz".
  int64_t dot = file_name.last_index_of('.');
  if (dot < 0) return string();
  return string(mime_type_by_extension(file_name.sub(size_t(dot) + 1)));
}

}  // namespace tool
