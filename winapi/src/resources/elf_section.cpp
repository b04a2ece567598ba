// Section lookup: the ELF header gives the section headers and the index of the section-name
// table; each header's name is looked up there. The extended numbering of files with many
// sections (count and name-table index kept in section 0) is followed.
#include "resources/elf_section.h"

#include <elf.h>

#include <cstring>
#include <vector>

namespace winapi {

namespace {

// Far above any real program's count, low enough that a damaged header costs little.
constexpr uint64_t section_count_limit = 1 << 16;

bool inside(const byte_source& file, uint64_t offset, uint64_t size) {
  return offset <= file.size() && file.size() - offset >= size;
}

bool read_headers(const byte_source& file, const Elf64_Ehdr& elf, std::vector<Elf64_Shdr>& sections) {
  if (elf.e_shoff == 0 || elf.e_shentsize != sizeof(Elf64_Shdr)) return false;
  Elf64_Shdr first;
  if (!inside(file, elf.e_shoff, sizeof first) || !file.read(elf.e_shoff, &first, sizeof first)) return false;
  uint64_t count = elf.e_shnum ? elf.e_shnum : first.sh_size;
  if (count == 0 || count > section_count_limit || !inside(file, elf.e_shoff, count * sizeof(Elf64_Shdr)))
    return false;
  sections.resize(count);
  return file.read(elf.e_shoff, sections.data(), count * sizeof(Elf64_Shdr));
}

bool is_elf64_le(const Elf64_Ehdr& elf) {
  return std::memcmp(elf.e_ident, ELFMAG, SELFMAG) == 0 && elf.e_ident[EI_CLASS] == ELFCLASS64 &&
         elf.e_ident[EI_DATA] == ELFDATA2LSB;
}

}  // namespace

bool memory_bytes::read(uint64_t offset, void* buffer, size_t length) const {
  if (offset > bytes_.size() || bytes_.size() - offset < length) return false;
  if (length) std::memcpy(buffer, bytes_.data() + offset, length);
  return true;
}

std::optional<file_range> find_elf_section(const byte_source& file, std::string_view name) {
  Elf64_Ehdr elf;
  if (!file.read(0, &elf, sizeof elf) || !is_elf64_le(elf)) return std::nullopt;
  std::vector<Elf64_Shdr> sections;
  if (!read_headers(file, elf, sections)) return std::nullopt;
  uint64_t names_index = elf.e_shstrndx == SHN_XINDEX ? sections[0].sh_link : elf.e_shstrndx;
  if (names_index >= sections.size()) return std::nullopt;
  const Elf64_Shdr& names = sections[names_index];
  std::vector<char> wanted(name.size() + 1);
  std::memcpy(wanted.data(), name.data(), name.size());
  std::vector<char> found(wanted.size());
  for (const Elf64_Shdr& section : sections) {
    if (section.sh_type != SHT_PROGBITS || !(section.sh_flags & SHF_ALLOC)) continue;
    if (section.sh_name >= names.sh_size || names.sh_size - section.sh_name < found.size()) continue;
    if (names.sh_offset > UINT64_MAX - section.sh_name) continue;
    if (!file.read(names.sh_offset + section.sh_name, found.data(), found.size()) || found != wanted) continue;
    if (!inside(file, section.sh_offset, section.sh_size)) return std::nullopt;
    return file_range{section.sh_offset, section.sh_size};
  }
  return std::nullopt;
}

}  // namespace winapi
