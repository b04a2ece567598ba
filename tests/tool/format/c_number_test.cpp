// Numbers in the C library's printf forms, whatever the magnitude.
#include "tool/format/c_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(CNumber, GeneralAndFixedForms) {
  struct number_case {
    double v;
    bool general;
    int precision;
    const char* expected;
  } cases[] = {
      {90, true, 6, "90"},           {1.5, true, 6, "1.5"},          {1e-7, true, 6, "1e-07"},
      {123456789, true, 6, "1.23457e+08"}, {128 / 255.0, true, 3, "0.502"}, {1, true, 3, "1"},
      {10, false, 6, "10.000000"},   {-0.5, false, 6, "-0.500000"},  {1e300, true, 6, "1e+300"},
      {NAN, true, 6, "nan"},         {-INFINITY, false, 6, "-inf"},
  };
  for (const number_case& c : cases)
    EXPECT_EQ(std::string(tool::c_number(c.v, c.general, c.precision).c_str()), c.expected) << c.v;
  // The widest fixed text: every digit of the largest numbers.
  std::string widest(tool::c_number(-1.7976931348623157e308, false, 6).c_str());
  EXPECT_EQ(widest.size(), 1 + 309 + 7u);
  EXPECT_EQ(widest.substr(0, 8), "-1797693");
}

}  // namespace
