// The archive's bytes come from a source that qar-pack generates at build time and that the
// program links in; the symbols are weak so that programs without built-in resources link too.
#include "tool/codecs/builtin_archive.h"

#include "tool/global_lock.h"
#include "tool/lock.h"
#include "tool/codecs/qar.h"

extern "C" {
extern const uint8_t velko_builtin_archive[] __attribute__((weak));
extern const uint32_t velko_builtin_archive_size __attribute__((weak));
}

namespace tool {

namespace {

qar* open_builtin() {
  auto* archive = new qar;
  archive->add_ref();  // held until exit
  if (&velko_builtin_archive_size && velko_builtin_archive)
    archive->open(bytes(velko_builtin_archive, velko_builtin_archive_size));
  return archive;
}

}  // namespace

bytes builtin_resource(wchars name) {
  auto_lock guard(global_lock());
  static qar* archive = nullptr;
  if (!archive) archive = open_builtin();
  return archive->get(name);
}

}  // namespace tool
