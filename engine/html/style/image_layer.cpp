// Image layers compared, hashed and read back: images by identity, keyword fields with their
// markers counted as 0, positions and sizes as lengths.
#include "html/style/image_layer.h"

#include "tool/containers/hash.h"
#include "tool/value/value.h"

namespace html {

namespace {

// The arrays arrive as bare pointers, so n must match their real length: 4 for position, 2 for
// size.
bool image_layer_lengths_equal(const length* a, const length* b, int n) {
  for (int i = 0; i < n; ++i)
    if (!a[i].equals(b[i])) return false;
  return true;
}

}  // namespace

// A keyword field still holding a marker compares equal to one set to 0. Filter chains are first
// compared by handle, which settles the shared and the both-null case cheaply, and walked filter
// by filter when the handles differ.
bool image_layer::equals(const image_layer& o) const {
  return image == o.image && int_or_zero(repeat) == int_or_zero(o.repeat) &&
         int_or_zero(attachment) == int_or_zero(o.attachment) && image_layer_lengths_equal(position, o.position, 4) &&
         image_layer_lengths_equal(size, o.size, 2) && transformation_set == o.transformation_set &&
         (transformation == o.transformation || gool::image_filter::chains_equal(transformation.ptr(), o.transformation.ptr())) &&
         int_or_zero(clip) == int_or_zero(o.clip) && int_or_zero(image_frame) == int_or_zero(o.image_frame);
}

uint32_t image_layer::hash() const {
  // Hashes the addresses of the image objects, not their content, so the result has meaning just
  // within the running process.
  uint32_t h = tool::hash_combine(tool::hash_of(image.rec.ptr()), tool::hash_of(image.base.ptr()));
  for (int32_t v : {repeat, attachment, transformation_set, clip, image_frame}) h = tool::hash_combine(h, tool::hash_uint32(uint32_t(v)));
  for (const length& l : position) h = tool::hash_combine(h, l.hash());
  for (const length& l : size) h = tool::hash_combine(h, l.hash());
  // The type code goes in beside the filter's own hash to tell apart different kinds of filter
  // with like parameters. A null chain adds nothing.
  for (const gool::image_filter* f = transformation.ptr(); f; f = f->next.ptr())
    h = tool::hash_combine(h, tool::hash_combine(uint32_t(f->type_code()), f->hash()));
  return h;
}

tool::value image_ref_to_value(const image_ref& ref) {
  // The record is tested first because the URL is read through it; a record with an empty URL also
  // gives undefined.
  if (!ref.rec || ref.rec->url.is_empty()) return tool::value();
  const tool::string& url = ref.rec->url;
  tool::ustring wide = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(url.c_str()), url.length()));
  return tool::value::make_string_shared(wide, tool::value::string_url);
}

}  // namespace html
