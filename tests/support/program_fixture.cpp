// The fixture's layout: ELF header, code bytes, the section, the section names, then the four
// section headers (none, code, the section, names).
#include "support/program_fixture.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <string>

namespace winapi_test {

namespace {

template <class T>
size_t append(std::vector<uint8_t>& out, const T* data, size_t size, size_t alignment) {
  // Rounds the end of the file up to the alignment: after the 64-byte ELF header the code lands at
  // 64 and ends at 68, so the section, aligned to 16, starts at 80. The resize fills the gap with
  // zeros.
  size_t at = (out.size() + alignment - 1) / alignment * alignment;
  out.resize(at + size);
  // An empty vector may give a null pointer, which memcpy must not get even for no bytes.
  if (size) std::memcpy(out.data() + at, data, size);
  return at;
}

Elf64_Shdr section_header(uint32_t name, uint32_t type, uint64_t flags, size_t offset, size_t size) {
  Elf64_Shdr header{};
  header.sh_name = name;
  header.sh_type = type;
  header.sh_flags = flags;
  header.sh_offset = offset;
  header.sh_size = size;
  header.sh_addralign = 1;
  return header;
}

}  // namespace

std::vector<uint8_t> make_program_file(size_t capacity, std::span<const uint8_t> content, std::string_view name) {
  std::vector<uint8_t> file(sizeof(Elf64_Ehdr));
  const uint8_t code[] = {0xC3, 0x90, 0x90, 0x90};
  size_t code_at = append(file, code, sizeof code, 16);
  std::vector<uint8_t> section(content.begin(), content.end());
  // Pads the content with zeros to the capacity, or cuts it when it is longer.
  section.resize(capacity);
  size_t section_at = append(file, section.data(), section.size(), 16);
  // The lengths are given because the literals hold zero bytes, at which a plain conversion would
  // stop. The leading zero byte is the empty name at offset 0.
  std::string names = std::string("\0.text\0", 7) + std::string(name) + std::string("\0.shstrtab\0", 11);
  size_t names_at = append(file, names.data(), names.size(), 1);
  // Offsets into the names: ".text" is at 1 and ends with its zero at 6, so the name starts at 7.
  // With the default name of 15 characters, ".shstrtab" starts at 7 + 15 + 1 = 23.
  uint32_t name_at = 7, names_name_at = uint32_t(7 + name.size() + 1);
  const Elf64_Shdr headers[] = {
      {},
      section_header(1, SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR, code_at, sizeof code),
      section_header(name_at, SHT_PROGBITS, SHF_ALLOC, section_at, capacity),
      section_header(names_name_at, SHT_STRTAB, 0, names_at, names.size()),
  };
  size_t headers_at = append(file, headers, sizeof headers, 8);

  Elf64_Ehdr elf{};
  std::memcpy(elf.e_ident, ELFMAG, SELFMAG);
  elf.e_ident[EI_CLASS] = ELFCLASS64;
  elf.e_ident[EI_DATA] = ELFDATA2LSB;
  elf.e_ident[EI_VERSION] = EV_CURRENT;
  elf.e_type = ET_EXEC;
  elf.e_machine = EM_X86_64;
  elf.e_version = EV_CURRENT;
  elf.e_ehsize = sizeof(Elf64_Ehdr);
  // Known only once everything else is placed, so the ELF header is filled last and copied over
  // the bytes reserved at the start.
  elf.e_shoff = headers_at;
  elf.e_shentsize = sizeof(Elf64_Shdr);
  // The count and the index of the names' section follow the order of the headers array and must
  // change with it.
  elf.e_shnum = 4;
  elf.e_shstrndx = 3;
  std::memcpy(file.data(), &elf, sizeof elf);
  return file;
}

std::vector<uint8_t> read_whole_file(const std::filesystem::path& path) {
  std::error_code error;
  std::vector<uint8_t> bytes(std::filesystem::file_size(path, error));
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  // Keeps just the bytes read, should the read come up short.
  bytes.resize(size_t(in.gcount()));
  return bytes;
}

void write_whole_file(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace winapi_test
