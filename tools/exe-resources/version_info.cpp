// Writing a version block: nodes of (length, value length, type, key, value, children), each
// part 32-bit aligned, the lengths filled in once a node's children are written.
#include "version_info.h"

#include <algorithm>
#include <cstdlib>

namespace exe_resources {

namespace {

constexpr uint32_t fixed_signature = 0xFEEF04BD;
constexpr uint32_t fixed_structure_version = 0x00010000;
constexpr uint32_t file_os_nt_windows32 = 0x00040004;
constexpr uint32_t file_type_application = 1;

class node_writer {
 public:
  // Opens a node and answers where it starts; text values count characters, others bytes.
  size_t open(const std::u16string& key, const std::vector<uint8_t>& value, bool text) {
    pad();
    size_t start = bytes_.size();
    put16(0);
    put16(uint16_t(text ? value.size() / 2 : value.size()));
    put16(text ? 1 : 0);
    for (char16_t c : key) put16(c);
    put16(0);
    pad();
    bytes_.insert(bytes_.end(), value.begin(), value.end());
    return start;
  }
  void close(size_t start) {
    size_t length = bytes_.size() - start;
    bytes_[start] = uint8_t(length);
    bytes_[start + 1] = uint8_t(length >> 8);
  }
  void leaf(const std::u16string& key, const std::vector<uint8_t>& value, bool text) { close(open(key, value, text)); }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  void put16(uint16_t v) {
    bytes_.push_back(uint8_t(v));
    bytes_.push_back(uint8_t(v >> 8));
  }
  void pad() { bytes_.resize((bytes_.size() + 3) & ~size_t(3)); }
  std::vector<uint8_t> bytes_;
};

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

std::vector<uint8_t> fixed_info(const uint16_t (&version)[4]) {
  uint32_t high = uint32_t(version[0]) << 16 | version[1], low = uint32_t(version[2]) << 16 | version[3];
  std::vector<uint8_t> fixed;
  for (uint32_t word : {fixed_signature, fixed_structure_version, high, low, high, low, 0u, 0u, file_os_nt_windows32,
                        file_type_application, 0u, 0u, 0u})
    put32(fixed, word);
  return fixed;
}

std::vector<uint8_t> text_value(const std::u16string& text, size_t room) {
  std::vector<uint8_t> value(2 * std::max(text.size() + 1, room));
  for (size_t i = 0; i < text.size(); ++i) {
    value[2 * i] = uint8_t(text[i]);
    value[2 * i + 1] = uint8_t(text[i] >> 8);
  }
  return value;
}

// The translation entry of a table key such as "040004b0": the language, then the code page.
std::vector<uint8_t> translation(const std::u16string& table) {
  std::string digits(table.begin(), table.end());
  uint32_t code = uint32_t(std::strtoul(digits.c_str(), nullptr, 16));
  std::vector<uint8_t> value;
  put32(value, code >> 16 | code << 16);
  return value;
}

}  // namespace

std::vector<uint8_t> make_version_block(const version_info& info) {
  node_writer w;
  size_t root = w.open(u"VS_VERSION_INFO", fixed_info(info.file_version), false);
  size_t file_info = w.open(u"StringFileInfo", {}, true);
  size_t table = w.open(info.table, {}, true);
  for (const auto& [key, text] : info.strings) w.leaf(key, text_value(text, info.room), true);
  w.close(table);
  w.close(file_info);
  size_t var_info = w.open(u"VarFileInfo", {}, true);
  w.leaf(u"Translation", translation(info.table), false);
  w.close(var_info);
  w.close(root);
  return std::move(w.bytes());
}

}  // namespace exe_resources
