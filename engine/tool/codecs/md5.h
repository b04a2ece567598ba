// MD5 message digests (RFC 1321) and their hexadecimal text.
#pragma once

#include <array>
#include <cstdint>

#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace tool {

using md5_digest = std::array<uint8_t, 16>;

md5_digest md5(bytes data);
// 32 lower-case hexadecimal digits, high nibble first.
string md5_hex(const md5_digest& digest);

}  // namespace tool
