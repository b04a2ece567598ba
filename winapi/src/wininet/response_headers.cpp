// Splitting the header bytes into lines, the status line and the fields.
#include "wininet/response_headers.h"

#include <algorithm>

#include "wininet/ascii_text.h"

namespace winapi::wininet {
namespace {

// "HTTP/1.1 200 OK": the three digits after the version, or -1 for a line of another kind.
int status_of(std::string_view line) {
  if (line.substr(0, 5) != "HTTP/") return -1;
  size_t space = line.find(' ');
  if (space == std::string_view::npos || line.size() < space + 4) return 0;
  int code = 0;
  for (size_t i = space + 1; i < space + 4; ++i) {
    if (line[i] < '0' || line[i] > '9') return 0;
    code = code * 10 + (line[i] - '0');
  }
  return code;
}

}  // namespace

bool response_headers::add(std::string_view bytes) {
  while (!bytes.empty() && !too_large_) {
    size_t end = bytes.find('\n');
    // A line longer than the whole block may be is refused however it arrives.
    if (partial_.size() + std::min(end, bytes.size()) > max_size) {
      too_large_ = true;
      break;
    }
    if (end == std::string_view::npos) {
      partial_.append(bytes);
      break;
    }
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    if (!partial_.empty()) {
      partial_.append(line);
      line = partial_;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    add_line(line);
    partial_.clear();
  }
  return !too_large_;
}

void response_headers::clear() { *this = response_headers(); }

void response_headers::start_block(std::string_view status_line) {
  raw_.clear();
  fields_.clear();
  complete_ = false;
  status_ = status_of(status_line);
  raw_.append(status_line).append("\r\n");
}

void response_headers::add_line(std::string_view line) {
  if (status_of(line) >= 0) {
    start_block(line);
    return;
  }
  if (raw_.empty() || complete_) return;  // before any status line, or a trailer
  if (raw_.size() + line.size() + 2 > max_size) {
    too_large_ = true;
    return;
  }
  size_t at = raw_.size();
  raw_.append(line).append("\r\n");
  if (line.empty()) {
    complete_ = status_ < 100 || status_ >= 200;  // an interim block waits for the next status line
    return;
  }
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  std::string_view name = trim_blanks(line.substr(0, colon));
  std::string_view value = trim_blanks(line.substr(colon + 1));
  if (name.empty()) return;
  auto offset = [&](std::string_view part) { return uint32_t(at + size_t(part.data() - line.data())); };
  fields_.push_back({offset(name), uint32_t(name.size()), value.empty() ? uint32_t(at) : offset(value),
                     uint32_t(value.size())});
}

bool response_headers::find(std::string_view name, size_t index, std::string_view& value) const {
  std::string_view text = raw_;
  for (const field& f : fields_) {
    if (!equal_nocase(text.substr(f.name_at, f.name_length), name)) continue;
    if (index-- > 0) continue;
    value = text.substr(f.value_at, f.value_length);
    return true;
  }
  return false;
}

}  // namespace winapi::wininet
