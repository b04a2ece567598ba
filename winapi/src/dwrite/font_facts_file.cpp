// The file: a magic number, the format's version, the CRC-32 of what follows, then the fields,
// integers little-endian, strings with their length in front (paths and the key as bytes,
// names as UTF-16 code units).
#include "dwrite/font_facts_file.h"

#include <zlib.h>

#include <cstring>

#include "base/byte_order.h"

namespace winapi::dwrite {
namespace {

// Turns font facts into a checked byte string and back. The encoder writes the body first, then
// puts the magic, version and checksum in front. The decoder tests those three before it parses,
// and reads the fields in the very order they were written, so both sides must change together.
// Errors gather in the reader's flag instead of being returned by each read; the loops stop on it,
// and the final test at the end discards the whole result.
constexpr char facts_magic[4] = {'V', 'K', 'F', 'F'};
// Must change with the layout of the body, since decoding refuses other versions and has no other
// way to notice old files.
constexpr uint32_t facts_version = 1;
// Four bytes each for the magic, the version and the checksum.
constexpr size_t facts_header = 12;

class facts_writer {
 public:
  void u8(uint8_t v) { out_.push_back(char(v)); }
  void u16(uint16_t v) { bytes(v, 2); }
  void u32(uint32_t v) { bytes(v, 4); }
  void u64(uint64_t v) { bytes(v, 8); }
  void text(std::string_view s) {
    u32(uint32_t(s.size()));
    out_.append(s);
  }
  // The length counts code units, not bytes, and units() reads it the same way.
  void text(std::u16string_view s) {
    u32(uint32_t(s.size()));
    for (char16_t c : s) u16(c);
  }
  std::string& out() { return out_; }

 private:
  void bytes(uint64_t v, int n) {
    // Lowest byte first, whatever the machine's own order: 0x0102 is written as 02 01.
    for (int i = 0; i < n; ++i) out_.push_back(char(v >> (8 * i)));
  }
  std::string out_;
};

// Every read past the end, and every count larger than the bytes left could hold, fails the
// reader for good; it never allocates for more than what is there.
class facts_reader {
 public:
  explicit facts_reader(std::string_view bytes) : p_(reinterpret_cast<const uint8_t*>(bytes.data())), left_(bytes.size()) {}

  bool ok() const { return ok_; }
  bool at_end() const { return ok_ && left_ == 0; }

  uint64_t unsigned_of(size_t n) {
    // Kept before take moves p_ past the bytes.
    const uint8_t* from = p_;
    if (!take(n)) return 0;
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= uint64_t(from[i]) << (8 * i);
    return v;
  }
  uint8_t u8() { return uint8_t(unsigned_of(1)); }
  uint16_t u16() { return uint16_t(unsigned_of(2)); }
  uint32_t u32() { return uint32_t(unsigned_of(4)); }
  uint64_t u64() { return unsigned_of(8); }

  // A count of items that each take at least `least` bytes.
  uint32_t count(size_t least) {
    uint32_t n = u32();
    // Dividing avoids the overflow a multiplication could have. With 100 bytes left and items of
    // at least 37, a count of 2 passes and 3 fails.
    if (n > left_ / least) ok_ = false;
    return ok_ ? n : 0;
  }
  std::string bytes() {
    uint32_t n = count(1);
    const uint8_t* from = p_;
    if (!take(n)) return {};
    return std::string(reinterpret_cast<const char*>(from), n);
  }
  std::u16string units() {
    uint32_t n = count(2);
    // Cannot grow beyond the input, as count has checked that two bytes per unit remain.
    std::u16string s(n, u'\0');
    for (char16_t& c : s) c = u16();
    return s;
  }
  // For values that were read whole but are out of range.
  void fail() { ok_ = false; }

 private:
  // Once ok_ is false nothing more is consumed, so later reads return zeros and empty strings.
  bool take(size_t n) {
    if (!ok_ || n > left_) return ok_ = false;
    p_ += n;
    left_ -= n;
    return true;
  }
  const uint8_t* p_;
  size_t left_;
  bool ok_ = true;
};

uint32_t facts_checksum(std::string_view body) {
  // crc32 with a null buffer returns the starting value for the sum.
  return uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
}

// Absolute and without a NUL, which would cut the path short wherever it is passed on as a C
// string.
bool stored_path_sound(const std::string& path) { return !path.empty() && path[0] == '/' && path.find('\0') == path.npos; }

void write_face_record(facts_writer& w, const font_entry& font) {
  w.text(font.source->path);
  w.u32(uint32_t(font.index));
  w.u16(uint16_t(font.weight));
  w.u8(uint8_t(font.stretch));
  w.u8(uint8_t(font.style));
}

// Returns an entry even for bad values, but marks the reader failed, so decode_font_facts throws
// it away. Each record gets a font_file of its own, even when paths repeat.
std::shared_ptr<font_entry> read_face_record(facts_reader& r) {
  auto file = std::make_shared<font_file>();
  file->path = r.bytes();
  auto font = std::make_shared<font_entry>();
  font->index = long(r.u32());
  uint16_t weight = r.u16();
  uint8_t stretch = r.u8(), style = r.u8();
  if (!stored_path_sound(file->path) || font->index > 0x7fffffff || weight < 1 || weight > 999 || stretch < 1 ||
      stretch > 9 || style > DWRITE_FONT_STYLE_ITALIC)
    r.fail();
  font->source = std::move(file);
  font->weight = DWRITE_FONT_WEIGHT(weight);
  font->stretch = DWRITE_FONT_STRETCH(stretch);
  font->style = DWRITE_FONT_STYLE(style);
  return font;
}

}  // namespace

std::string encode_font_facts(const font_facts& facts) {
  facts_writer w;
  w.text(facts.key);
  w.u32(uint32_t(facts.stamps.size()));
  for (const file_stamp& s : facts.stamps) {
    w.text(s.path);
    w.u8(s.exists);
    w.u64(s.size);
    w.u64(s.inode);
    w.u64(uint64_t(s.modified_ns));
    w.u64(uint64_t(s.changed_ns));
  }
  w.u32(uint32_t(facts.families.size()));
  for (const auto& family : facts.families) {
    w.u32(uint32_t(family->names.size()));
    for (const localized_name& n : family->names) {
      w.text(n.locale);
      w.text(n.text);
    }
    w.u32(uint32_t(family->fonts.size()));
    for (const auto& font : family->fonts) write_face_record(w, *font);
  }
  w.text(facts.sans);
  w.u32(uint32_t(facts.substitutes.size()));
  for (const auto& [name, families] : facts.substitutes) {
    w.text(name);
    w.u32(uint32_t(families.size()));
    for (const std::u16string& f : families) w.text(f);
  }
  std::string file(facts_magic, sizeof facts_magic);
  facts_writer header;
  header.u32(facts_version);
  // Covers the body alone; the magic and version are compared directly.
  header.u32(facts_checksum(w.out()));
  return file + header.out() + w.out();
}

std::optional<font_facts> decode_font_facts(std::string_view bytes) {
  // The length is tested first, as the header reads below need all 12 bytes.
  if (bytes.size() < facts_header || std::memcmp(bytes.data(), facts_magic, sizeof facts_magic) != 0) return std::nullopt;
  const auto* head = reinterpret_cast<const uint8_t*>(bytes.data());
  std::string_view body = bytes.substr(facts_header);
  if (load_le32(head + 4) != facts_version || load_le32(head + 8) != facts_checksum(body)) return std::nullopt;
  facts_reader r(body);
  font_facts facts;
  facts.key = r.bytes();
  // The least size of a stamp: 4 for the path's length, 1 for the flag and four numbers of 8. The
  // other counts work alike: a face record takes at least 4 + 4 + 2 + 1 + 1 = 12.
  for (uint32_t n = r.count(37); r.ok() && n > 0; --n) {
    file_stamp s;
    s.path = r.bytes();
    uint8_t exists = r.u8();
    s.size = r.u64();
    s.inode = r.u64();
    s.modified_ns = int64_t(r.u64());
    s.changed_ns = int64_t(r.u64());
    if (exists > 1 || !stored_path_sound(s.path)) r.fail();
    s.exists = exists == 1;
    facts.stamps.push_back(std::move(s));
  }
  for (uint32_t n = r.count(8); r.ok() && n > 0; --n) {
    auto family = std::make_shared<family_entry>();
    for (uint32_t names = r.count(8); r.ok() && names > 0; --names) {
      localized_name name;
      name.locale = r.units();
      name.text = r.units();
      family->names.push_back(std::move(name));
    }
    for (uint32_t fonts = r.count(12); r.ok() && fonts > 0; --fonts) family->fonts.push_back(read_face_record(r));
    // A family needs at least one name and one font.
    if (family->names.empty() || family->fonts.empty()) r.fail();
    facts.families.push_back(std::move(family));
  }
  facts.sans = r.units();
  for (uint32_t n = r.count(8); r.ok() && n > 0; --n) {
    std::u16string name = r.units();
    std::vector<std::u16string>& families = facts.substitutes[name];
    for (uint32_t k = r.count(4); r.ok() && k > 0; --k) families.push_back(r.units());
  }
  // Refuses any earlier failure and also bytes left over after the last field.
  if (!r.at_end()) return std::nullopt;
  return facts;
}

}  // namespace winapi::dwrite
