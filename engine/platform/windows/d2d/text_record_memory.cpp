// Analysis records come in blocks of many: a page gathers thousands of paragraphs at once.
#include "platform/windows/d2d/text_analysis.h"
#include "tool/record_blocks.h"

namespace d2d {

void* text_analysis::operator new(size_t size) {
  if (size != sizeof(text_analysis)) return ::operator new(size);
  return tool::block_records<text_analysis>::take();
}

void text_analysis::operator delete(void* p, size_t size) {
  if (!p) return;
  if (size != sizeof(text_analysis)) return ::operator delete(p);
  tool::block_records<text_analysis>::give_back(p);
}

}  // namespace d2d
