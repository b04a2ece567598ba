// The Direct2D application's memory fonts: families by exact name, one DirectWrite collection
// per face. The registry is shared by every user-interface thread, so it changes under the
// application lock.
#include "platform/windows/backend_choice.h"
#include "platform/windows/d2d/application.h"

namespace d2d {

bool application::add_memory_font(tool::bytes data, tool::wchars family_name, int weight, bool italic) {
  tool::auto_lock guard(mswin::application_lock());
  tool::ustring name(family_name);
  tool::handle<memory_font_family>& family = memory_families_(name);
  if (!family) family = new memory_font_family;
  for (const memory_font_face& face : family->faces)
    if (face.weight == weight && face.italic == italic) return true;
  memory_font_face face;
  face.weight = weight;
  face.italic = italic;
  face.data = new custom_font_data(data);
  if (!build_memory_font_collection(face)) return false;
  family->faces.push_back(std::move(face));
  return true;
}

bool application::build_memory_font_collection(memory_font_face& face) {
  tool::auto_lock guard(mswin::application_lock());
  return memory_fonts_.build_collection(write_factory_.ptr(), face.data.ptr(), face.collection);
}

const memory_font_face* application::find_memory_font_face(tool::wchars family_name, int weight, bool italic) {
  tool::auto_lock guard(mswin::application_lock());
  tool::handle<memory_font_family> family;
  if (!memory_families_.find(tool::ustring(family_name), family) || !family) return nullptr;
  return closest_memory_face(*family, weight, italic);
}

}  // namespace d2d
