// Archives mounted on a view under URL prefixes: a URL that begins with a prefix is served
// from that archive, the rest of the URL naming the item; the parent views' mounts come next.
// Zip data arriving for a document or a style sheet is mounted under its own URL.
#include "html/markup/request.h"
#include "html/markup/zip_request.h"
#include "html/view/view.h"
#include "tool/codecs/cabinet_mounts.h"

namespace html {

namespace {

constexpr uint8_t zip_signature[] = {0x50, 0x4B, 0x03, 0x04};
constexpr size_t shortest_zip = 11;

bool is_zip(tool::bytes data) {
  return data.length >= shortest_zip && data.starts_with(tool::bytes(zip_signature, sizeof zip_signature));
}

}  // namespace

void view::add_mount(const tool::string& prefix, const tool::handle<tool::cabinet>& archive) {
  tool::mount_cabinet(mounts, prefix, archive);
}

bool view::find_mounted_data(tool::chars url, tool::array<uint8_t>& out) const {
  for (const view* v = this; v; v = v->get_parent_view())
    if (tool::find_mounted_item(v->mounts, url, out)) return true;
  return false;
}

bool view::mount_archive_data(request* r) {
  if (r->kind != request::document_data && r->kind != request::style_sheet_data) return false;
  if (!is_zip(r->data_bytes())) return true;
  tool::handle<tool::cabinet> archive = mount_zip_request(r);
  if (!archive) return false;
  add_mount(archive->base_url, archive);
  return true;
}

}  // namespace html
