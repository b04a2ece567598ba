// The bytes are copied out, so that a cabinet replaced under its prefix never leaves a
// caller with freed memory.
#include "tool/codecs/cabinet_mounts.h"

namespace tool {

void mount_cabinet(cabinet_mounts& mounts, const string& prefix, const handle<cabinet>& archive) {
  if (!archive) return;
  string key = prefix;
  if (!key.to_slice().ends_with(chars("/"))) key.append('/');
  archive->base_url = key;
  mounts(key) = archive;
}

bool find_mounted_item(const cabinet_mounts& mounts, chars url, array<uint8_t>& out) {
  array<string> prefixes = mounts.keys();
  for (size_t i = 0; i < prefixes.length(); ++i) {
    if (!url.starts_with(prefixes[i].to_slice())) continue;
    const cabinet* archive = mounts.value_at(int64_t(i)).ptr();
    bytes data;
    bool directory = false;
    out.clear();
    if (archive && archive->get_item(url.sub(prefixes[i].length()), data, directory) && !directory) out.append(data);
    return true;
  }
  return false;
}

}  // namespace tool
