/*
 * Opens volumes from configuration files and checks where their bytes end up on disk. The fixture
 * works inside a temporary folder, writes the configuration there and opens it; the tests then
 * write through the volume and read the segment files directly, so a mapping error that reads and
 * writes share would still show. The last test covers refused configurations and the limits of a
 * single file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "db/db_volume.h"
#include "support/temp_folder.h"

namespace {

// Volume configurations name their files relative to the working folder, like the "@" path itself.
class VolumeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
  }
  // Runs before the fixture's members are destroyed, so the process has left the temporary folder
  // by the time folder_ goes.
  void TearDown() override { std::filesystem::current_path(saved_); }

  std::unique_ptr<db::dbFile> volume(const std::string& config) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // open_volume reads it.
    std::ofstream("@volume") << config;
    const char* message = nullptr;
    auto file = db::open_volume("@volume", 0, message);
    EXPECT_TRUE(file) << (message ? message : "");
    return file;
  }
  // A missing file or a short read gives "<short>", so it fails the comparison instead of passing
  // on padding.
  std::string bytes_of(const std::string& name, uint64_t at, size_t n) {
    std::ifstream in(name, std::ios::binary);
    in.seekg(std::streamoff(at));
    std::string out(n, '\0');
    in.read(out.data(), std::streamsize(n));
    return in ? out : "<short>";
  }

  winapi_test::temp_folder folder_;
  std::filesystem::path saved_;
};

TEST_F(VolumeFile, PositionsLandInTheirSegments) {
  // For the third stripe block, 200000 / 65536 is block 3 with 3392 bytes over. Block 3 of three
  // segments is back in s0 as its second block, at 65536 + 3392 = 68928.
  struct {
    const char* name;
    std::string config;
    uint32_t position;
    const char* file;
    uint64_t file_position;
  } cases[] = {
      {"below the first segment's size", "a.db 100\nb.db\n", 409596, "a.db", 409596},
      {"past it, into the unsized last", "a.db 100\nb.db\n", 409600 + 5, "b.db", 5},
      {"offset in brackets", "c.db[8192] 10\n", 0, "c.db", 8192},
      {"third stripe block is segment 0 again", ".RaidBlockSize 65536\ns0\ns1\ns2\n", 200000, "s0", 68928},
      {"second block", ".RaidBlockSize 65536\ns0\ns1\ns2\n", 65536 + 7, "s1", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = volume(c.config);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->write(c.position, "mark", 4), 0);
    EXPECT_EQ(file->flush(), 0);
    char back[4] = {};
    EXPECT_EQ(file->read(c.position, back, 4), 0);
    EXPECT_EQ(std::string(back, 4), "mark");
    EXPECT_EQ(bytes_of(c.file, c.file_position, 4), "mark");
    // The volume is closed before its files are removed. The rows reuse names, so a file left
    // behind could carry a mark into the next row; removing a name that does not exist is no
    // error.
    file.reset();
    for (const char* name : {"a.db", "b.db", "c.db", "s0", "s1", "s2"}) std::filesystem::remove(name);
  }
}

TEST_F(VolumeFile, TransfersSplitAcrossSegmentsAndBlocks) {
  std::string data(10000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = char('a' + i % 26);
  // m0 and m1 hold 4096 bytes each. A write of 10000 at 1000 puts 3096 in m0, 4096 in m1 and the
  // last 2808 in m2, which has no size and grows.
  auto multi = volume("m0 1\nm1 1\nm2\n");
  ASSERT_TRUE(multi);
  ASSERT_EQ(multi->write(1000, data.data(), uint32_t(data.size())), 0);
  EXPECT_EQ(bytes_of("m0", 1000, 3096), data.substr(0, 3096));
  EXPECT_EQ(bytes_of("m1", 0, 4096), data.substr(3096, 4096));
  EXPECT_EQ(bytes_of("m2", 0, 10000 - 7192), data.substr(7192));
  std::string back(data.size(), '\0');
  EXPECT_EQ(multi->read(1000, back.data(), uint32_t(back.size())), 0);
  EXPECT_EQ(back, data);
  // Position 20000 is 11808 within m2, well past its 2808 bytes.
  EXPECT_EQ(multi->read(20000, back.data(), 16), -1) << "past the end of the last segment";

  auto raid = volume(".RaidBlockSize 4096 r0 r1");
  ASSERT_TRUE(raid);
  // The first block has 96 bytes left after 4000. The rest alternates: 4096 to r1, 4096 to the
  // second block of r0, and the last 712 to the second block of r1.
  ASSERT_EQ(raid->write(4000, data.data(), 9000), 0);
  EXPECT_EQ(bytes_of("r0", 4000, 96), data.substr(0, 96));
  EXPECT_EQ(bytes_of("r1", 0, 4096), data.substr(96, 4096));
  EXPECT_EQ(bytes_of("r0", 4096, 4096), data.substr(4192, 4096));
  EXPECT_EQ(bytes_of("r1", 4096, 9000 - 8288), data.substr(8288, 9000 - 8288));
}

TEST_F(VolumeFile, OpenFailures) {
  const char* message = nullptr;
  EXPECT_FALSE(db::open_volume("@missing", 0, message));
  EXPECT_STREQ(message, "Failed to open database configuration file");

  std::ofstream("@bad") << "a 1 b c";
  EXPECT_FALSE(db::open_volume("@bad", 0, message));
  EXPECT_STREQ(message, "Segment size was not specified");

  // The first segment could be opened by itself; one segment that cannot be created fails the
  // whole volume.
  std::ofstream("@unreachable") << "x.db 1\nno-such-folder/y.db\n";
  EXPECT_FALSE(db::open_volume("@unreachable", 0, message));
  EXPECT_STREQ(message, "Failed to create database file");

  db::dbFile single;
  EXPECT_NE(single.open(std::string(300, 'p').c_str(), 0), 0) << "paths past 259 units";
  EXPECT_EQ(single.open("single.db", 0), 0);
  char page[16];
  EXPECT_EQ(single.read(0, page, 16), -1) << "an empty file reads short";
  // One byte at 4096 makes the file 4097 bytes long, so the set_size below has to shrink it.
  EXPECT_EQ(single.write(4096, "x", 1), 0);
  EXPECT_EQ(single.set_size(100), 0);
  EXPECT_EQ(std::filesystem::file_size("single.db"), 100u);
}

}  // namespace
