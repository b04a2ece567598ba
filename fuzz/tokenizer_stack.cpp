// Fuzzes the script Tokenizer's stack: a document parsed from the first piece of the input
// (cut at "\x00\x01"), its text read by a stack of markup and code tokenizers that the last
// piece's bytes push (with island end texts), pop and step. Every run ends; nothing crashes.
#include <cstddef>
#include <cstdint>

#include "fuzz_document.h"
#include "xdomjs/modules/tokenizers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_document d(data, size);
  const std::string& ops = d.pieces[2];
  tool::handle<qjs::element_xtok_stream> stream(new qjs::element_xtok_stream(d.doc.ptr(), d.view.ptr()));
  bool markup_first = !ops.empty() && (ops[0] & 1);
  tool::handle<qjs::xtokenizer> top(markup_first ? static_cast<qjs::xtokenizer*>(new qjs::xtokenizer_markup(stream, nullptr))
                                                 : new qjs::xtokenizer_source(stream, nullptr));
  const char16_t* island_ends[] = {u"</style>", u"</script>", u"-->", u"}", u""};
  // An island's end is not consumed: the steps are bounded rather than run to the end.
  size_t steps = 4 * size + 64;
  for (size_t i = 0; i < steps; ++i) {
    uint8_t op = i < ops.size() ? uint8_t(ops[i]) : 0xFF;
    switch (op % 8) {
      case 0: top = qjs::push_tokenizer(*top, !top->is_markup(), island_ends[(op >> 3) % 5]); break;
      case 1:
        if (qjs::xtokenizer* below = qjs::pop_tokenizer(*top)) top = below;
        break;
      default:
        if (top->next_token() == 0 && i >= ops.size()) return 0;
        (void)top->token_text();
        (void)top->tag_name();
    }
  }
  return 0;
}
