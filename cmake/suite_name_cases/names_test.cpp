// Suites named in snake_case, each of which the suite-name check reports, and CamelCase ones,
// which it lets pass.
#include <gtest/gtest.h>

TEST(json_reader, reads_a_number) {}
TEST(JsonReader, ReadsAString) {}

struct table_fixture : testing::TestWithParam<int> {};
TEST_F(table_fixture, holds_one_row) {}
TEST_P(TableFixture, HoldsRows) {}

INSTANTIATE_TEST_SUITE_P(
  small_tables, TableFixture, testing::Values(1, 2));
