// Fonts from bytes through a program's own DirectWrite loaders, made the way the engine's
// memory-font holder makes them (a collection loader and a file loader, keys of 4 bytes
// naming the file), for tests and fuzzers of custom collections.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dwrite.h"

namespace winapi_testing {

class memory_fonts {
 public:
  // Registers the loaders with the factory; the destructor unregisters them.
  explicit memory_fonts(IDWriteFactory* factory);
  ~memory_fonts();
  memory_fonts(const memory_fonts&) = delete;
  memory_fonts& operator=(const memory_fonts&) = delete;

  // A collection of the one file the bytes make.
  HRESULT load(std::vector<uint8_t> bytes, IDWriteFontCollection** collection);

  IDWriteFontCollectionLoader* collection_loader() const;
  IDWriteFontFileLoader* file_loader() const;

 private:
  struct loaders;
  IDWriteFactory* factory_;
  std::unique_ptr<loaders> loaders_;
};

}  // namespace winapi_testing
