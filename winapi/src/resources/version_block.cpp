// Walking a version block. Every node is read within its parent's bounds; a value that claims
// more than its node holds is cut to the node, since resource compilers differ in how they
// count a text's length.
#include "resources/version_block.h"

#include <string>

#include "base/byte_order.h"
#include "resources/resource_key.h"

namespace winapi {

namespace {

constexpr size_t node_header = 6;

// Rounds up to a multiple of 4: 38 becomes 40.
size_t aligned4(size_t offset) { return (offset + 3) & ~size_t(3); }

// All offsets count from the start of the block, not of the node, and so does the alignment. The
// end leaves out any padding before the next sibling.
struct version_node {
  size_t end = 0;
  std::u16string key;
  size_t value_at = 0;
  size_t value_bytes = 0;
  bool text = false;
  size_t children_at = 0;
};

// Needs at <= limit, or the subtraction wraps; both callers ensure it.
std::optional<version_node> read_node(std::span<const uint8_t> block, size_t at, size_t limit) {
  if (limit - at < node_header) return std::nullopt;
  const uint8_t* p = block.data() + at;
  size_t length = load_le16(p), value_length = load_le16(p + 2);
  // The minimum length also guarantees that find_child moves forward with each child.
  if (length < node_header || length > limit - at) return std::nullopt;
  version_node node;
  node.end = at + length;
  node.text = load_le16(p + 4) == 1;
  size_t key_at = at + node_header;
  for (;; key_at += 2) {
    // The key's terminator must lie inside the node.
    if (node.end - key_at < 2) return std::nullopt;
    char16_t c = char16_t(load_le16(block.data() + key_at));
    if (!c) break;
    node.key.push_back(c);
  }
  // With a 15-character key in a node at 0, the terminator is at 36 and the value at 38 rounded up
  // to 40; 52 value bytes then put the children at 92. Rounding may pass the end of a node without
  // value or children, hence the cut to the end.
  node.value_at = std::min(aligned4(key_at + 2), node.end);
  // A text's length counts characters of two bytes each.
  node.value_bytes = std::min(node.text ? 2 * value_length : value_length, node.end - node.value_at);
  node.children_at = std::min(aligned4(node.value_at + node.value_bytes), node.end);
  return node;
}

std::optional<version_node> find_child(std::span<const uint8_t> block, const version_node& parent,
                                       std::u16string_view key) {
  for (size_t at = parent.children_at; at < parent.end;) {
    std::optional<version_node> child = read_node(block, at, parent.end);
    // Without a readable length the next sibling cannot be located, so a damaged child ends the
    // search.
    if (!child) return std::nullopt;
    if (equal_ignoring_case(child->key, key)) return child;
    // After the last child this may pass the parent's end, which ends the loop.
    at = aligned4(child->end);
  }
  return std::nullopt;
}

}  // namespace

std::optional<uint16_t> version_block_length(std::span<const uint8_t> bytes) {
  if (bytes.size() < node_header) return std::nullopt;
  uint16_t length = load_le16(bytes.data());
  if (length < node_header || length > bytes.size()) return std::nullopt;
  return length;
}

std::optional<version_value> query_version_value(std::span<const uint8_t> block, std::u16string_view path) {
  std::optional<uint16_t> length = version_block_length(block);
  if (!length) return std::nullopt;
  // The root is bounded by its own claimed length, so bytes after it in the span are not looked
  // at.
  std::optional<version_node> node = read_node(block, 0, *length);
  while (node && !path.empty()) {
    size_t separator = path.find(u'\\');
    std::u16string_view key = path.substr(0, separator);
    path = separator == path.npos ? std::u16string_view() : path.substr(separator + 1);
    // Empty keys are skipped: a leading or doubled separator changes nothing, and "\" alone stays
    // at the root.
    if (!key.empty()) node = find_child(block, *node, key);
  }
  if (!node) return std::nullopt;
  uint32_t units = uint32_t(node->text ? node->value_bytes / 2 : node->value_bytes);
  // Points into the caller's block, which must outlive the result. A node without a value still
  // gives a result, with length 0.
  return version_value{block.data() + node->value_at, units};
}

}  // namespace winapi
