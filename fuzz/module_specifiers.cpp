// Fuzzes module name resolution: a random requested name, importing module name and
// package.json bytes (every package file the resolution asks for answers with them). Every
// input resolves to some text; nothing crashes or hangs.
#include <cstddef>
#include <cstdint>

#include "tool/url/url.h"
#include "xdomjs/runtime/module_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Lines: the requested name, the base name, then the package file's bytes.
  tool::chars input(reinterpret_cast<const char*>(data), size);
  int64_t first = input.index_of('\n');
  tool::chars requested = first < 0 ? input : input.head(size_t(first));
  tool::chars rest = first < 0 ? tool::chars() : input.sub(size_t(first) + 1);
  int64_t second = rest.index_of('\n');
  tool::chars base = second < 0 ? rest : rest.head(size_t(second));
  tool::chars package = second < 0 ? tool::chars() : rest.sub(size_t(second) + 1);
  static const tool::url document("http://app/pages/index.htm");
  auto read = [&](tool::chars) { return tool::string(package); };
  tool::string resolved = qjs::resolve_module_specifier(requested, requested, base, document, read);
  (void)resolved;
  return 0;
}
