// The layouts behind Windows' negative-number and currency codes, indexed by code: N stands
// for the number, $ for the currency symbol, - for the sign.
#pragma once

#include <array>
#include <string_view>

namespace winapi {

inline constexpr std::array<std::u16string_view, 5> negative_number_layouts = {u"(N)", u"-N", u"- N", u"N-", u"N -"};
inline constexpr std::array<std::u16string_view, 4> positive_currency_layouts = {u"$N", u"N$", u"$ N", u"N $"};
inline constexpr std::array<std::u16string_view, 16> negative_currency_layouts = {
    u"($N)", u"-$N",  u"$-N",  u"$N-",  u"(N$)", u"-N$",  u"N-$",   u"N$-",
    u"-N $", u"-$ N", u"N $-", u"$ N-", u"$ -N", u"N- $", u"($ N)", u"(N $)"};

}  // namespace winapi
