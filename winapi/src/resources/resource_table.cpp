// Reading and writing the resource table. Every offset and length read is checked against the
// section, so a damaged table is refused as a whole rather than read past.
#include "resources/resource_table.h"

#include <cstring>

#include "base/byte_order.h"
#include "winerror.h"

namespace winapi {

namespace {

constexpr uint8_t table_magic[4] = {'r', 's', 'r', 'c'};
constexpr size_t header_size = 16;
constexpr size_t entry_size = 20;
constexpr uint32_t text_key_flag = 0x80000000u;

// Rounds up to a multiple of 8: 36 becomes 40, and 40 stays 40.
size_t aligned(size_t offset) { return (offset + 7) & ~size_t(7); }

bool all_zero(std::span<const uint8_t> bytes) {
  for (uint8_t b : bytes)
    if (b) return false;
  return true;
}

std::optional<resource_key> read_key(std::span<const uint8_t> section, uint32_t word) {
  if (!(word & text_key_flag)) {
    // Zero is refused because an id of 0 marks a text key in resource_key.
    if (word == 0 || word > 0xFFFF) return std::nullopt;
    return resource_key{uint16_t(word), {}};
  }
  size_t at = word & ~text_key_flag;
  // The offset is compared first, so that the subtraction cannot wrap; then the two bytes of the
  // length must fit.
  if (at > section.size() || section.size() - at < 2) return std::nullopt;
  size_t length = load_le16(section.data() + at);
  // Dividing the room left avoids multiplying an unchecked length. With 10 bytes from the offset
  // to the section's end, 8 follow the length, so at most 4 units are accepted.
  if (length == 0 || (section.size() - at - 2) / 2 < length) return std::nullopt;
  std::u16string text(length, u'\0');
  for (size_t i = 0; i < length; ++i) text[i] = char16_t(load_le16(section.data() + at + 2 + 2 * i));
  // Keys compare exactly, and resource_key_of gives text in upper case, so text from the table
  // must be brought to the same form to be found.
  return resource_key{0, upper_case(text)};
}

std::optional<resource_entry> read_entry(std::span<const uint8_t> section, const uint8_t* words) {
  std::optional<resource_key> type = read_key(section, load_le32(words));
  std::optional<resource_key> name = read_key(section, load_le32(words + 4));
  uint32_t language = load_le32(words + 8), offset = load_le32(words + 12), size = load_le32(words + 16);
  if (!type || !name || language > 0xFFFF || offset > section.size() || section.size() - offset < size)
    return std::nullopt;
  // The data is a view into the section, not a copy, so the section's bytes must outlive the
  // entry.
  return resource_entry{std::move(*type), std::move(*name), WORD(language), section.subspan(offset, size)};
}

// Builds the table in one buffer. The header and all entry words get their room at the start,
// zeroed, so they can be filled in by position while texts and data are appended behind them.
class table_writer {
 public:
  explicit table_writer(size_t entries) : bytes_(header_size + entry_size * entries) {}

  void put32(size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = uint8_t(value >> (8 * i));
  }
  // Appends at the next 8-aligned offset and answers that offset.
  size_t append(const void* data, size_t size) {
    size_t at = aligned(bytes_.size());
    // Growing also fills the alignment gap with zeros.
    bytes_.resize(at + size);
    if (size) std::memcpy(bytes_.data() + at, data, size);
    return at;
  }
  // A number is its own word. Text is appended as a record of length and units, low byte first,
  // and the word is the record's offset with the top bit set. The length has 16 bits, which
  // resource_key_of ensures is enough.
  uint32_t key_word(const resource_key& key) {
    if (key.id) return key.id;
    std::vector<uint8_t> record(2 + 2 * key.text.size());
    record[0] = uint8_t(key.text.size());
    record[1] = uint8_t(key.text.size() >> 8);
    for (size_t i = 0; i < key.text.size(); ++i) {
      record[2 + 2 * i] = uint8_t(key.text[i]);
      record[3 + 2 * i] = uint8_t(key.text[i] >> 8);
    }
    return text_key_flag | uint32_t(append(record.data(), record.size()));
  }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace

std::optional<std::vector<resource_entry>> read_resource_table(std::span<const uint8_t> section) {
  if (section.size() < header_size) return std::nullopt;
  // A section never written to is a valid table without entries, unlike a damaged one, which gives
  // nothing.
  if (all_zero(section.first(header_size))) return std::vector<resource_entry>();
  if (std::memcmp(section.data(), table_magic, 4) != 0) return std::nullopt;
  size_t count = load_le32(section.data() + 4);
  // Checked before the reserve, so a damaged count cannot ask for huge memory. A section of 262144
  // bytes has room for at most (262144 - 16) / 20 = 13106 entries.
  if (count > (section.size() - header_size) / entry_size) return std::nullopt;
  std::vector<resource_entry> entries;
  entries.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    std::optional<resource_entry> entry = read_entry(section, section.data() + header_size + entry_size * i);
    if (!entry) return std::nullopt;
    entries.push_back(std::move(*entry));
  }
  return entries;
}

std::optional<std::vector<uint8_t>> write_resource_table(const std::vector<resource_entry>& entries, size_t capacity) {
  // The min keeps the subtraction from wrapping when the capacity is smaller than the header.
  if (entries.size() > (capacity - std::min(capacity, header_size)) / entry_size) return std::nullopt;
  table_writer table(entries.size());
  // Appending may move the buffer, so hold on to the vector by reference, not to a pointer into
  // it.
  std::vector<uint8_t>& bytes = table.bytes();
  std::memcpy(bytes.data(), table_magic, 4);
  table.put32(4, uint32_t(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    const resource_entry& entry = entries[i];
    size_t at = header_size + entry_size * i;
    // For a single entry of type 16, name 1 and 5 data bytes, the fixed part is 16 + 20 = 36
    // bytes, the data goes to offset 40 and the table ends at 45. Were the name the text "AB", its
    // 6-byte record would take 40 to 46 and the data would start at 48.
    table.put32(at, table.key_word(entry.type));
    table.put32(at + 4, table.key_word(entry.name));
    table.put32(at + 8, entry.language);
    table.put32(at + 12, uint32_t(table.append(entry.data.data(), entry.data.size())));
    table.put32(at + 16, uint32_t(entry.data.size()));
    // Checked after each entry, so building stops at the first one that passes the capacity.
    if (bytes.size() > capacity) return std::nullopt;
  }
  // The bytes in use are known only once everything is appended.
  table.put32(8, uint32_t(bytes.size()));
  // The name is a reference to the writer's member, so without the move the whole table would be
  // copied.
  return std::move(bytes);
}

const resource_entry* find_resource_entry(const std::vector<resource_entry>& entries, const resource_key& type,
                                          const resource_key& name, DWORD& error) {
  const resource_entry* found = nullptr;
  bool type_seen = false;
  for (const resource_entry& entry : entries) {
    if (entry.type != type) continue;
    type_seen = true;
    if (entry.name != name) continue;
    // A neutral entry ends the search at once, while others only leave the first as fallback:
    // languages 1033, 0, 1031 give the entry of 0, and 1033, 1031 give that of 1033.
    if (entry.language == 0) return &entry;
    if (!found) found = &entry;
  }
  if (!found) error = type_seen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND;
  return found;
}

}  // namespace winapi
