// Writing zip archives with minizip: every entry is deflated at the default level and carries
// the same UTC time stamp, read once, and the producer's attributes.
#include <minizip/zip.h>

#include <ctime>

#include "tool/codecs/cabinet.h"
#include "tool/codecs/zip_memory_file.h"

namespace tool {

namespace {

zip_fileinfo stamp_now() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  zip_fileinfo info{};
  info.tmz_date.tm_sec = uInt(utc.tm_sec);
  info.tmz_date.tm_min = uInt(utc.tm_min);
  info.tmz_date.tm_hour = uInt(utc.tm_hour);
  info.tmz_date.tm_mday = uInt(utc.tm_mday);
  info.tmz_date.tm_mon = uInt(utc.tm_mon);
  info.tmz_date.tm_year = uInt(utc.tm_year + 1900);
  return info;
}

bool write_data(zipFile archive, bytes data) {
  constexpr size_t piece = 1u << 30;
  do {
    size_t n = data.length < piece ? data.length : piece;
    if (zipWriteInFileInZip(archive, data.start, unsigned(n)) != ZIP_OK) return false;
    data.prune(n);
  } while (!data.empty());
  return true;
}

// Writes the producer's entries; false when one of them failed.
bool write_entries(zipFile archive, cabinet::produce_fn produce, void* context) {
  zip_fileinfo info = stamp_now();
  string name;
  array<uint8_t> data;
  uint32_t attributes = 0;
  while (produce(context, name, data, attributes)) {
    // The field holds two bytes; the library writes a value that does not fit as all ones.
    info.internal_fa = attributes & 0xFFFFu;
    info.external_fa = attributes;
    if (zipOpenNewFileInZip(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION) != ZIP_OK)
      return false;
    bool written = write_data(archive, data);
    bool closed = zipCloseFileInZip(archive) == ZIP_OK;
    if (!written || !closed) return false;
    name.clear();
    data.clear();
    attributes = 0;
  }
  return true;
}

}  // namespace

array<uint8_t> cabinet::write_memory(produce_fn produce, void* context) {
  zip_memory_file file;
  zlib_filefunc_def table;
  file.fill_table(table);
  zipFile archive = zipOpen2("", APPEND_STATUS_CREATEAFTER, nullptr, &table);
  if (!archive) return array<uint8_t>();
  write_entries(archive, produce, context);
  zipClose(archive, nullptr);
  return static_cast<array<uint8_t>&&>(file.data);
}

bool cabinet::write_file(const char* path, produce_fn produce, void* context) {
  zipFile archive = zipOpen(path, APPEND_STATUS_CREATE);
  if (!archive) return false;
  bool complete = write_entries(archive, produce, context);
  return zipClose(archive, nullptr) == ZIP_OK && complete;
}

}  // namespace tool
