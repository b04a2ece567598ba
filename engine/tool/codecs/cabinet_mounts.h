// Tables of zip cabinets mounted under URL prefixes, as views and documents keep them: a URL
// that begins with a prefix names an item of that cabinet by the rest of the URL.
#pragma once

#include <cstdint>

#include "tool/codecs/cabinet.h"
#include "tool/containers/hash_table.h"

namespace tool {

using cabinet_mounts = hash_table<string, handle<cabinet>>;

// Mounts the cabinet under the prefix made to end in "/" (its base URL from then on),
// replacing one mounted there.
void mount_cabinet(cabinet_mounts& mounts, const string& prefix, const handle<cabinet>& archive);

// The first prefix (in table order) that begins the URL decides, byte for byte: true, with a
// copy of the item's bytes in out when the cabinet holds it as a file (out stays empty for a
// missing item or a directory). False when no prefix begins the URL.
bool find_mounted_item(const cabinet_mounts& mounts, chars url, array<uint8_t>& out);

}  // namespace tool
