// Reading the archive: the index is parsed once into the node and entry tables (its declared
// counts must fit in the data, so a damaged header cannot make it allocate without bound);
// lookups walk the tree with the name's lower-cased code units (a damaged tree's cycles end
// the walk); entry ranges are clipped to the data; packed entries whose stream does not
// unpack to their declared size are refused.
#include "tool/codecs/qar.h"

#include "tool/codecs/lzf.h"
#include "tool/url/normalize_path.h"
#include "tool/format/number_parse.h"
#include "tool/unicode/case_mapping.h"

namespace tool {

namespace {

class qar_reader {
public:
  explicit qar_reader(bytes data) : rest_(data) {}
  bool has(uint64_t count) const { return count <= rest_.length; }
  uint32_t u16() { return uint32_t(take(2)); }
  uint32_t u32() { return uint32_t(take(4)); }

private:
  uint64_t take(size_t width) {
    uint64_t v = 0;
    for (size_t i = 0; i < width && i < rest_.length; ++i) v |= uint64_t(rest_[i]) << (8 * i);
    rest_.prune(width);
    return v;
  }
  bytes rest_;
};

constexpr uint32_t node_bytes = 8;
constexpr uint32_t entry_bytes = 12;

// "#n" with n decimal digits only: the index, else false.
bool entry_index_of(wchars name, uint32_t& index) {
  if (name.length < 2 || name[0] != u'#' || name[1] < u'0' || name[1] > u'9') return false;
  wchars digits = name.sub(1);
  return parse_uint32(digits, index, 10) && digits.empty();
}

}  // namespace

bool qar::open(bytes data) {
  nodes_.release();
  entries_.release();
  unpacked_.release();
  unpacked_total_ = 0;
  data_ = data;
  if (!(data.head(4) == bytes(magic, 4))) return false;

  qar_reader r(data.sub(4));
  if (!r.has(4)) return false;
  uint32_t n = r.u32();
  if (!r.has(uint64_t(n) * node_bytes + 4)) return false;
  nodes_.resize(n);
  for (node& x : nodes_) x = node{uint16_t(r.u16()), uint16_t(r.u16()), uint16_t(r.u16()), uint16_t(r.u16())};
  uint32_t m = r.u32();
  if (!r.has(uint64_t(m) * entry_bytes)) {
    nodes_.release();
    return false;
  }
  entries_.resize(m);
  for (entry& e : entries_) e = entry{r.u32(), r.u32(), r.u32()};
  unpacked_.resize(m);
  return true;
}

uint32_t qar::find(wchars name) const {
  size_t n = nodes_.length();
  uint32_t at = 0;
  size_t sideways = 0;  // lo/hi steps since the last character matched
  for (size_t pos = 0;;) {
    if (at >= n || sideways > n) return 0;  // more sideways steps than nodes: a damaged, cyclic tree
    uint16_t query = pos < name.length ? uint16_t(char_to_lower(name[pos])) : 0;
    const node& x = nodes_[at];
    if (query == x.ch && query == 0) return x.eq;
    if (query == x.ch) {
      at = x.eq;
      ++pos;
      sideways = 0;
    } else {
      at = query < x.ch ? x.lo : x.hi;
      ++sideways;
    }
  }
}

bytes qar::get(wchars name) {
  ustring normal = normalize_path(name);
  uint32_t index;
  if (entry_index_of(normal, index)) return get_by_index(index);
  uint32_t number = find(normal);
  if (number == 0 || number > entries_.length()) return bytes();
  return produce(number - 1);
}

bytes qar::get_by_index(uint32_t index) { return index < entries_.length() ? produce(index) : bytes(); }

bytes qar::produce(uint32_t index) {
  const entry& e = entries_[index];
  bytes stored = data_.sub(e.offset, e.stored_size);
  return e.unpacked_size ? unpack(index, stored) : stored;
}

bytes qar::unpack(uint32_t index, bytes stored) {
  array<uint8_t>& cache = unpacked_[index];
  if (!cache.is_empty()) return cache.to_slice();
  uint32_t size = entries_[index].unpacked_size;
  if (size > uint64_t(stored.length) * lzf_max_expansion) return bytes();  // cannot be a valid stream
  if (unpacked_total_ + size > uint64_t(data_.length) * lzf_max_expansion) return bytes();
  if (!cache.resize(size)) return bytes();
  if (lzf_decompress(stored.start, uint32_t(stored.length), cache.data(), size) != size) {
    cache.release();
    return bytes();
  }
  unpacked_total_ += size;
  return cache.to_slice();
}

}  // namespace tool
