// Fonts that documents bring: each face's bytes stay in memory and become a DirectWrite
// collection of its own, served through the holder's loaders (a collection key and a file key
// are both the 4-byte index of the face's bytes in the holder). Font selection consults these
// families before the system's.
#pragma once

#include <dwrite.h>

#include <cstdint>
#include <vector>

#include "tool/containers/array.h"
#include "tool/containers/hash_table.h"
#include "tool/os/com_asset.h"
#include "tool/resource.h"
#include "tool/text/string.h"

namespace d2d {

// One font file's bytes, shared by the face that brought them and the streams reading them.
class custom_font_data : public tool::resource {
public:
  explicit custom_font_data(tool::bytes data) : bytes(data) {}
  tool::array<uint8_t> bytes;
};

struct memory_font_face {
  int weight = 400;
  bool italic = false;
  com::asset<IDWriteFontCollection> collection;
  tool::handle<custom_font_data> data;
};

// The faces added under one family name.
class memory_font_family : public tool::resource {
public:
  std::vector<memory_font_face> faces;
};

// The bytes of every face given to DirectWrite, and the loaders registered with the factory.
class memory_font_holder {
public:
  memory_font_holder();
  ~memory_font_holder();
  memory_font_holder(const memory_font_holder&) = delete;
  memory_font_holder& operator=(const memory_font_holder&) = delete;

  // Registers the loaders with the factory on first use (a failure is kept: never retried),
  // keeps the bytes and makes their one-file collection. False when DirectWrite refuses them.
  bool build_collection(IDWriteFactory* factory, custom_font_data* data, com::asset<IDWriteFontCollection>& out);
  // Unregisters the loaders and lets go of the bytes (shutdown).
  void clear();

  // The bytes of a key; null for a key that names none.
  custom_font_data* data_of(uint32_t key) const;
  IDWriteFontFileLoader* file_loader() const { return file_loader_.ptr(); }
  IDWriteFactory* factory() const { return factory_.ptr(); }

private:
  HRESULT set_up(IDWriteFactory* factory);

  HRESULT state_ = 1;  // 1 until set up
  com::asset<IDWriteFactory> factory_;
  std::vector<tool::handle<custom_font_data>> font_data_;
  com::asset<IDWriteFontCollectionLoader> collection_loader_;
  com::asset<IDWriteFontFileLoader> file_loader_;
};

// The registry of memory families by exact name.
using memory_font_registry = tool::hash_table<tool::ustring, tool::handle<memory_font_family>>;

// The face of a family closest to the weight and italic flag: italic first (10000 per
// difference), weight second; null when the family has no face.
const memory_font_face* closest_memory_face(const memory_font_family& family, int weight, bool italic);

}  // namespace d2d
