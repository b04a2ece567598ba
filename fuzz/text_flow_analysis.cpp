// Paragraph text analysis of the Direct2D back end over random paragraphs (random_paragraphs.h).
#include "platform/windows/d2d/text_analysis.h"
#include "random_paragraphs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz_paragraphs::analyze_random_paragraph(data, size, d2d::analyze_text_flow);
}
