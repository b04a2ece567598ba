/*
 * Checks how file handles, mappings and views depend on each other, using real files that the
 * tests write into a temporary folder. The fixture turns a name and content into a wide path and
 * opens such a path with the chosen access and share modes; the tests then go from handle to
 * mapping to view. Error codes are read right after the failing call, since a later call may
 * replace them. Handles and views are released by hand because the order of release is part of
 * what is checked.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/temp_folder.h"
#include "windows.h"

namespace {

class FileMapping : public ::testing::Test {
 protected:
  std::u16string make_file(const std::string& name, const std::string& content) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes it,
    // so the whole content is in the file before a test opens it.
    std::ofstream(folder_.path() / name, std::ios::binary) << content;
    return folder_.wide(name);
  }
  HANDLE open(const std::u16string& path, DWORD access, DWORD share) {
    return CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  winapi_test::temp_folder folder_;
};

TEST_F(FileMapping, CreateFileFailures) {
  struct {
    const char* name;
    std::u16string path;
    DWORD error;
  } cases[] = {
      {"missing file", folder_.wide("missing.txt"), ERROR_FILE_NOT_FOUND},
      {"folder", folder_.wide(), ERROR_ACCESS_DENIED},
      {"empty path", u"", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(0);
    EXPECT_EQ(open(c.path, GENERIC_READ, FILE_SHARE_READ), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(c.error));
  }
  std::u16string path = make_file("a.txt", "a");
  // The file exists, yet the error expected is the one for a bad argument, so it is the
  // disposition itself that is refused.
  EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, 1 /* CREATE_NEW */, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(FileMapping, ShareModesHoldWhileHandlesMappingsAndViewsLive) {
  std::u16string path = make_file("shared.bin", std::string(100, 'x'));
  HANDLE reader = open(path, GENERIC_READ, FILE_SHARE_READ);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  HANDLE second = open(path, GENERIC_READ, FILE_SHARE_READ);
  EXPECT_NE(second, INVALID_HANDLE_VALUE) << "readers that share reading";
  // With this one closed, `reader` is the only open handle, and the refusals below can come only
  // from a conflict with it.
  CloseHandle(second);

  // Sharing is checked both ways. The writer shares everything itself but asks for access that
  // `reader` does not share; the second case asks only to read, which is shared, but its share
  // mode of 0 rules out the reading `reader` already does.
  struct {
    const char* name;
    DWORD access, share;
  } refused[] = {
      {"writer while a reader does not share writing", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
      {"reader that does not share reading with the reader", GENERIC_READ, 0},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(open(path, c.access, c.share), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  }

  HANDLE mapping = CreateFileMappingW(reader, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  CloseHandle(reader);
  EXPECT_EQ(open(path, GENERIC_WRITE, FILE_SHARE_READ), INVALID_HANDLE_VALUE) << "the mapping keeps the share";
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  CloseHandle(mapping);
  EXPECT_EQ(open(path, GENERIC_WRITE, FILE_SHARE_READ), INVALID_HANDLE_VALUE) << "so does the view";
  // Size 0 for both the mapping and the view means the whole file, so index 99 is the last of its
  // 100 bytes, still readable with both handles closed.
  EXPECT_EQ(static_cast<const char*>(view)[99], 'x');
  EXPECT_TRUE(UnmapViewOfFile(view));

  // The same access and share were refused twice above; only the unmapping has changed since.
  HANDLE writer = open(path, GENERIC_WRITE, FILE_SHARE_READ);
  EXPECT_NE(writer, INVALID_HANDLE_VALUE) << "free once everything is closed";
  CloseHandle(writer);
}

TEST_F(FileMapping, SizesAndMappingFailures) {
  std::u16string path = make_file("sized.bin", std::string(70000, 'y'));
  HANDLE file = open(path, GENERIC_READ, FILE_SHARE_READ);
  // Starts at 7 so that the zero below proves the high half was written.
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(file, &high), 70000u);
  EXPECT_EQ(high, 0u);
  // One byte more than the file holds, and a read-only mapping cannot make the file longer.
  EXPECT_EQ(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 70001, nullptr), nullptr);

  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  // View offsets must be multiples of 64 KiB: 100 is refused, 65536 accepted. The tail then has
  // 70000 - 65536 = 4464 bytes, the last at index 4463.
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 100, 0), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MAPPED_ALIGNMENT));
  auto* tail = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 65536, 0));
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail[70000 - 65536 - 1], 'y');
  EXPECT_TRUE(UnmapViewOfFile(tail));
  EXPECT_FALSE(UnmapViewOfFile(tail));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_ADDRESS));
  CloseHandle(mapping);
  CloseHandle(file);

  HANDLE empty = open(make_file("empty.bin", ""), GENERIC_READ, FILE_SHARE_READ);
  // Size 0 takes the file's own length, which is 0 here and cannot be mapped.
  EXPECT_EQ(CreateFileMappingW(empty, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_INVALID));
  CloseHandle(empty);
  EXPECT_EQ(GetFileSize(empty, nullptr), INVALID_FILE_SIZE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(FileMapping, ViewOfAFileTruncatedUnderItReadsZeros) {
  long page = sysconf(_SC_PAGESIZE);
  std::u16string path = make_file("shrinking.bin", std::string(size_t(page) * 4, 'z'));
  HANDLE file = open(path, GENERIC_READ, FILE_SHARE_READ);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  // Volatile makes each check below read the mapped memory again, after the file has changed.
  auto* view = static_cast<const volatile char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view[0], 'z');

  // Another process shrinks the file; POSIX truncation is not bound by our share modes.
  ASSERT_EQ(truncate((folder_.path() / "shrinking.bin").c_str(), page / 2), 0);
  // With 4096-byte pages the file shrinks from 16384 to 2048 bytes, so index 8197 is on the third
  // page, wholly past the end, while index 10 is still inside the file.
  EXPECT_EQ(view[page * 2 + 5], 0) << "past the new end: zeros, not SIGBUS";
  EXPECT_EQ(view[page * 4 - 1], 0);
  EXPECT_EQ(view[10], 'z') << "the page still backed by the file";
  EXPECT_TRUE(UnmapViewOfFile(const_cast<const char*>(view)));
  CloseHandle(mapping);
  CloseHandle(file);
}

}  // namespace
