// The archive is read from a copy of the request's bytes with the largest response size as
// the bound on what it unpacks, so that a small archive cannot expand without limit.
#include "html/markup/zip_request.h"

#include "api/engine_options.h"
#include "html/markup/request.h"

namespace html {

namespace {

constexpr const char* index_names[] = {"index.htm", "index.html", "main.htm", "main.html"};

// The item's bytes when it exists and is not a directory.
bool find_file_item(const tool::cabinet& archive, tool::chars name, tool::bytes& out) {
  bool directory = false;
  return !name.empty() && archive.get_item(name, out, directory) && !directory;
}

}  // namespace

tool::handle<tool::cabinet> mount_zip_request(request* r) {
  tool::array<uint8_t> copy(r->data_bytes());
  tool::chars url = r->url;
  int64_t hash = url.last_index_of('#');
  tool::string prefix(hash > 0 ? url.head(size_t(hash)) : url);
  tool::chars item_path = hash > 0 ? url.sub(size_t(hash) + 1) : tool::chars();
  if (!prefix.to_slice().ends_with(tool::chars("/"))) prefix += '/';

  tool::handle<tool::cabinet> archive(new tool::cabinet());
  if (archive->open_from_memory(std::move(copy), nullptr, engine_api::largest_response_bytes()) == 0 ||
      archive->damaged())
    return nullptr;
  archive->base_url = prefix;

  tool::bytes entry;
  tool::chars entry_path = item_path;
  if (!find_file_item(*archive, entry_path, entry)) {
    entry_path = tool::chars();
    for (const char* name : index_names) {
      if (find_file_item(*archive, tool::chars(name), entry)) {
        entry_path = tool::chars(name);
        break;
      }
    }
    if (entry_path.empty()) return nullptr;
  }
  tool::array<uint8_t> entry_bytes(entry);
  r->mapped.close();
  r->data = std::move(entry_bytes);
  r->real_url = prefix + entry_path;
  return archive;
}

}  // namespace html
