// The named paper sizes a pager's "page-size" may give, built once at start-up, and the reader
// of "page-size" texts: a paper name or two lengths.
#pragma once

#include "html/css/length.h"
#include "tool/containers/array.h"
#include "tool/text/slice.h"

namespace html::behavior {

struct paper_size {
  const char* name;
  length width;
  length height;
};

// Start-up registration: the table and its release at exit.
void build_paper_sizes();
void release_paper_sizes();

// The rows in their order; empty before start-up built them.
tool::slice<paper_size> paper_sizes();
// The first row whose name equals the name lower-cased, or null.
const paper_size* find_paper_size(tool::wchars name);

// A paper name, else exactly two lengths split at spaces and commas (bare numbers in dip);
// letter size when no width results.
void read_page_size(tool::wchars text, length& width, length& height);

}  // namespace html::behavior
