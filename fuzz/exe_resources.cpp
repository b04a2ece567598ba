// Fuzzes the layer's readers of program files' resources over random ELF files: the section
// lookup through the section headers, the resource table, and the version blocks it holds. The
// input is also read as a table and as a version block by itself, and a table read is written
// again and must read back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "resources/elf_section.h"
#include "resources/resource_section.h"
#include "resources/resource_table.h"
#include "resources/version_block.h"

namespace {

void query_version(std::span<const uint8_t> block) {
  static constexpr std::u16string_view paths[] = {
      u"\\", u"\\StringFileInfo\\040004b0\\ProductName", u"\\VarFileInfo\\Translation", u"StringFileInfo\\\\x\\"};
  volatile uint8_t sum = 0;
  for (std::u16string_view path : paths)
    if (auto value = winapi::query_version_value(block, path)) {
      const uint8_t* end = block.data() + block.size();
      if (value->data < block.data() || value->data > end) abort();
      for (const uint8_t* p = value->data; p < value->data + value->length && p < end; ++p) sum = uint8_t(sum + *p);
    }
}

void read_table(std::span<const uint8_t> section) {
  auto entries = winapi::read_resource_table(section);
  if (!entries) return;
  for (const winapi::resource_entry& entry : *entries)
    if (entry.type.id == 16) query_version(entry.data);
  auto written = winapi::write_resource_table(*entries, section.size());
  if (!written) return;
  auto again = winapi::read_resource_table(*written);
  if (!again || again->size() != entries->size()) abort();
  for (size_t i = 0; i < again->size(); ++i) {
    const winapi::resource_entry &a = (*entries)[i], &b = (*again)[i];
    if (a.type != b.type || a.name != b.name || a.language != b.language ||
        !std::equal(a.data.begin(), a.data.end(), b.data.begin(), b.data.end()))
      abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  winapi::memory_bytes file(input);
  if (auto section = winapi::find_elf_section(file, winapi::resource_section_name)) {
    if (section->offset > size || size - section->offset < section->size) abort();
    read_table(input.subspan(section->offset, section->size));
  }
  read_table(input);
  query_version(input);
  return 0;
}
