// Parsing volume configurations. Records are whitespace-separated tokens: a name, then a size when
// the next token is a whole decimal number. The rules apply to each record in a fixed order, so
// that the first broken rule names the failure.
#include "db/volume_config.h"

#include <charconv>

namespace db {

namespace {

constexpr uint64_t page_bytes = 4096;
constexpr uint64_t max_segment_pages = 0xFFFFFFFFull / page_bytes;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

class tokens {
 public:
  explicit tokens(std::string_view text) : text_(text) {}
  // The next run of non-blank characters, empty at the end.
  std::string_view peek() {
    while (at_ < text_.size() && is_blank(text_[at_])) ++at_;
    size_t end = at_;
    while (end < text_.size() && !is_blank(text_[end])) ++end;
    return text_.substr(at_, end - at_);
  }
  void take(std::string_view token) { at_ = size_t(token.data() + token.size() - text_.data()); }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

// A size is a whole token of an optional sign and digits; one that does not fit 64 bits is
// still a size, and an invalid one.
bool is_number(std::string_view token) {
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) token.remove_prefix(1);
  return !token.empty() && token.find_first_not_of("0123456789") == std::string_view::npos;
}

bool fits_64(std::string_view token, int64_t& value) {
  if (token[0] == '+') token.remove_prefix(1);
  auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  return error == std::errc() && end == token.data() + token.size();
}

// "name[offset" puts the segment's part at a byte offset of its file.
const char* split_offset(std::string_view token, dbVolumeSegment& segment) {
  size_t bracket = token.find('[');
  segment.name = std::string(token.substr(0, bracket));
  if (bracket == std::string_view::npos) return nullptr;
  std::string_view digits = token.substr(bracket + 1);
  uint64_t offset = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), offset);
  if (error == std::errc::result_out_of_range || offset > 0xFFFFFFFFull) return "Invalid segment offset";
  (void)end;
  segment.offset = uint32_t(offset);
  return nullptr;
}

}  // namespace

const char* parse_volume_config(std::string_view text, dbVolumeConfig& config) {
  config = dbVolumeConfig();
  tokens in(text);
  bool first = true, previous_sized = true;
  for (std::string_view name = in.peek(); !name.empty(); name = in.peek(), first = false) {
    in.take(name);
    if (config.segments.size() == db_max_segments) return "Too much segments";
    if (name.size() > db_max_segment_name) return "Segment name is too long";
    int64_t size = 0;
    std::string_view next = in.peek();
    bool sized = is_number(next);
    if (sized) in.take(next);
    if (sized && !fits_64(next, size)) return "Invalid segment size";
    if (!sized) {
      if (first) config.striped = true;
      else if (!config.striped && !previous_sized) return "Segment size was not specified";
    } else if (size <= 0) {
      return "Invalid segment size";
    } else if (config.striped) {
      return "segment size should not be specified for raid";
    }
    if (name == ".RaidBlockSize") {
      if (!sized) return "Raid block size was not specified";
      if (uint64_t(size) > 0xFFFFFFFFull) return "Invalid raid block size";
      config.block_size = uint32_t(size);
      config.striped = true;
      continue;
    }
    if (sized && uint64_t(size) > max_segment_pages) return "Invalid segment size";
    dbVolumeSegment segment;
    if (const char* failure = split_offset(name, segment)) return failure;
    segment.size = uint32_t(uint64_t(size) * page_bytes);
    config.segments.push_back(std::move(segment));
    previous_sized = sized;
  }
  if (config.segments.empty()) return "File should have at least one segment";
  return nullptr;
}

}  // namespace db
