// Paragraph text analysis of the GDI+ back end, through Uniscribe, over random paragraphs
// (random_paragraphs.h).
#include "platform/windows/gdi/application.h"
#include "platform/windows/gdi/text_analysis.h"
#include "random_paragraphs.h"
#include "winapi_testing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The process's application is the GDI+ one, made once.
  if (!dynamic_cast<gdi::application*>(mswin::application::instance())) {
    mswin::application::release_instance();
    winapi_testing::set_command_line(u"velko.exe trovex-gfx=gdi");
  }
  return fuzz_paragraphs::analyze_random_paragraph(data, size, gdi::analyze_text_flow);
}
