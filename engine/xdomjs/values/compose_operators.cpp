// Image composition's 25 operators. The Porter-Duff and separable modes are 8-bit integer
// arithmetic on premultiplied channels (mul truncates; round255 and clamp255 round a product
// of two bytes back to a byte); soft-light works in signed integers with arithmetic shifts;
// the four non-separable modes in 32-bit floats on channels divided by 255. Each result keeps
// its low 8 bits. Each operator is a pixel function instantiated into its own row loop, so the
// loop inlines it.
#include "xdomjs/values/compose_operators.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qjs {
namespace composition {
namespace {

using gool::argb;

// Channels in memory order of the word: blue, green, red, alpha.
struct channels {
  int c[3];
  int a;
};

channels split(argb w) { return {{int(w & 0xFF), int(w >> 8 & 0xFF), int(w >> 16 & 0xFF)}, int(w >> 24)}; }
argb join(const int (&c)[3], int a) {
  return argb(a & 0xFF) << 24 | argb(c[2] & 0xFF) << 16 | argb(c[1] & 0xFF) << 8 | argb(c[0] & 0xFF);
}

int mul(int x, int y) { return x * y / 255; }
int round255(int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }
int clamp255(int x) { return x <= 0 ? 0 : x >= 65025 ? 255 : round255(x); }
int over_alpha(int sa, int da) { return sa + da - round255(sa * da); }

// A channel operator f(sc, dc, sa, da) with its own alpha rule.
template <class Colour, class Alpha>
argb per_channel(argb d, argb s, Colour colour, Alpha alpha) {
  channels dv = split(d), sv = split(s);
  int out[3];
  for (int i = 0; i < 3; ++i) out[i] = colour(sv.c[i], dv.c[i], sv.a, dv.a);
  return join(out, alpha(sv.a, dv.a));
}

// Porter-Duff operators whose alpha is their colour formula applied to the alphas.
template <class Formula>
argb porter_duff(argb d, argb s, Formula f) {
  return per_channel(d, s, f, [&](int sa, int da) { return f(sa, da, sa, da); });
}

// Separable blend modes: each colour from the mode, the alpha over(sa, da).
template <class Mode>
argb separable(argb d, argb s, Mode mode) {
  return per_channel(d, s, mode, over_alpha);
}

int k_term(int sc, int dc, int sa, int da) { return sc * (255 - da) + dc * (255 - sa); }

int overlay_term(int sc, int dc, int sa, int da, bool low) {
  return low ? 2 * sc * dc : sa * da - 2 * (da - dc) * (sa - sc);
}

// The integer square root by bit pairs, 20 steps: exact for values below 2^40.
int64_t bit_pair_sqrt(int64_t v) {
  int64_t root = 0, rest = v;
  for (int step = 19; step >= 0; --step) {
    int64_t trial = (root << (step + 1)) + (int64_t(1) << (2 * step));
    if (rest >= trial) {
      rest -= trial;
      root |= int64_t(1) << step;
    }
  }
  return root;
}

int soft_light(int sc, int dc, int sa, int da) {
  int64_t m = da != 0 ? int64_t(dc) * 256 / da : 0;
  int64_t r, lift = 2 * int64_t(sc) - sa;
  if (2 * sc <= sa) {
    r = dc * (sa + ((lift * (256 - m)) >> 8));
  } else if (4 * dc <= da) {
    int64_t t = 7 * m + ((m * (m - 256) * (m + 64)) >> 12);
    r = int64_t(dc) * sa + ((lift * t * da) >> 8);
  } else {
    r = int64_t(dc) * sa + ((lift * (bit_pair_sqrt(256 * m) - m) * da) >> 8);
  }
  int64_t total = r + k_term(sc, dc, sa, da);
  return clamp255(int(std::clamp<int64_t>(total, -1, 65025)));
}

int color_dodge(int sc, int dc, int sa, int da) {
  int k = k_term(sc, dc, sa, da);
  if (dc == 0) return round255(sc * (255 - da));
  if (sc == sa) return clamp255(sa * da + k);
  int t = dc * sa / (sa - sc);
  return clamp255(sa * std::min(da, t) + k);
}

int color_burn(int sc, int dc, int sa, int da) {
  int k = k_term(sc, dc, sa, da);
  if (dc == da) return clamp255(sa * da + k);
  if (sc == 0) return round255(dc * (255 - sa));
  int t = (da - dc) * sa / sc;
  return clamp255(sa * (da - std::min(da, t)) + k);
}

// The non-separable modes on colour triples in 0..1 (premultiplied).
struct triple {
  float c[3];
};

float lum(const triple& t) { return 0.3f * t.c[2] + 0.59f * t.c[1] + 0.11f * t.c[0]; }
float lowest(const triple& t) { return std::min({t.c[0], t.c[1], t.c[2]}); }
float highest(const triple& t) { return std::max({t.c[0], t.c[1], t.c[2]}); }
float sat(const triple& t) { return highest(t) - lowest(t); }

triple scaled(const triple& t, float k) { return {{t.c[0] * k, t.c[1] * k, t.c[2] * k}}; }

triple set_sat(const triple& t, float s) {
  float mn = lowest(t), mx = highest(t);
  triple out{};
  if (mx > mn)
    for (int i = 0; i < 3; ++i) out.c[i] = (t.c[i] - mn) * s / (mx - mn);
  return out;
}

triple clip_color(triple t, float limit) {
  float l = lum(t), n = lowest(t), x = highest(t);
  // Guards against a division by nothing where all channels equal the luminance.
  if (n < 0 && l > n)
    for (float& c : t.c) c = l + (c - l) * l / (l - n);
  if (x > limit && x > l)
    for (float& c : t.c) c = l + (c - l) * (limit - l) / (x - l);
  for (float& c : t.c) c = std::max(c, 0.0f);
  return t;
}

triple set_lum(const triple& t, float l, float limit) {
  float d = l - lum(t);
  return clip_color({{t.c[0] + d, t.c[1] + d, t.c[2] + d}}, limit);
}

// A value of 0..1 scaled to a byte, truncated; its low 8 bits.
int to_byte(float v) { return int(std::clamp(v * 255.0f, -1.0f, 65535.0f)) & 0xFF; }

template <class Mode>
argb non_separable(argb d, argb s, Mode mode) {
  channels dv = split(d), sv = split(s);
  float sa = float(sv.a) / 255.0f, da = float(dv.a) / 255.0f;
  triple S{}, D{};
  for (int i = 0; i < 3; ++i) S.c[i] = float(sv.c[i]) / 255.0f, D.c[i] = float(dv.c[i]) / 255.0f;
  triple t = mode(S, D, sa, da);
  int out[3];
  for (int i = 0; i < 3; ++i) out[i] = to_byte(S.c[i] * (1 - da) + D.c[i] * (1 - sa) + t.c[i]);
  return join(out, to_byte(da * (1 - sa) + sa));
}

// Each operator as a pixel function. src-over, the common one, works on two channels at once
// in 16-bit lanes of a word (blue and red, green and alpha): mul(x, y) = ⌊t / 255⌋ with t = x·y
// is (t + 1 + (t >> 8)) >> 8 for every t up to 65025, with no carry between lanes, and masking
// each lane's sum keeps its low 8 bits.
struct src_over {
  static argb lanes_mul(argb lanes, argb k) {
    argb t = lanes * k;
    return ((t + 0x00010001 + ((t >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  }
  static argb apply(argb d, argb s) {
    argb sa = s >> 24, da = d >> 24, keep = 255 - sa;
    argb blue_red = ((s & 0x00FF00FF) + lanes_mul(d & 0x00FF00FF, keep)) & 0x00FF00FF;
    argb green = ((s >> 8 & 0xFF) + (lanes_mul(d >> 8 & 0xFF, keep) & 0xFF)) & 0xFF;
    argb alpha = (da + sa - argb(mul(int(da), int(sa)))) & 0xFF;
    return alpha << 24 | green << 8 | blue_red;
  }
};
struct dst_over {
  static argb apply(argb d, argb s) {
    return per_channel(
        d, s, [](int sc, int dc, int, int da) { return dc + mul(sc, 255 - da); },
        [](int sa, int da) { return sa + da - mul(sa, da); });
  }
};
struct src_in {
  static argb apply(argb d, argb s) { return porter_duff(d, s, [](int sc, int, int, int da) { return mul(sc, da); }); }
};
struct dst_in {
  static argb apply(argb d, argb s) { return porter_duff(d, s, [](int, int dc, int sa, int) { return mul(dc, sa); }); }
};
struct src_out {
  static argb apply(argb d, argb s) {
    return porter_duff(d, s, [](int sc, int, int, int da) { return mul(sc, 255 - da); });
  }
};
struct dst_out {
  static argb apply(argb d, argb s) {
    return porter_duff(d, s, [](int, int dc, int sa, int) { return mul(dc, 255 - sa); });
  }
};
struct src_atop {
  static argb apply(argb d, argb s) {
    return per_channel(
        d, s, [](int sc, int dc, int sa, int da) { return mul(dc, 255 - sa) + mul(sc, da); },
        [](int, int da) { return da; });
  }
};
struct dst_atop {
  static argb apply(argb d, argb s) {
    return per_channel(
        d, s, [](int sc, int dc, int sa, int da) { return mul(sc, 255 - da) + mul(dc, sa); },
        [](int sa, int da) { return mul(255 - da, sa) + mul(da, sa); });
  }
};
struct xor_op {
  static argb apply(argb d, argb s) {
    return per_channel(
        d, s, [](int sc, int dc, int sa, int da) { return mul(sc, 255 - da) + mul(dc, 255 - sa); },
        [](int sa, int da) { return sa + da - 2 * mul(sa, da); });
  }
};
struct copy {
  static argb apply(argb, argb s) { return s; }
};
struct multiply {
  static argb apply(argb d, argb s) {
    return separable(d, s, [](int sc, int dc, int sa, int da) { return clamp255(k_term(sc, dc, sa, da) + sc * dc); });
  }
};
struct screen {
  static argb apply(argb d, argb s) {
    return separable(d, s, [](int sc, int dc, int, int) { return sc + dc - round255(sc * dc); });
  }
};
struct overlay {
  static argb apply(argb d, argb s) {
    return separable(d, s, [](int sc, int dc, int sa, int da) {
      return clamp255(k_term(sc, dc, sa, da) + overlay_term(sc, dc, sa, da, 2 * dc <= da));
    });
  }
};
struct hard_light {
  static argb apply(argb d, argb s) {
    return separable(d, s, [](int sc, int dc, int sa, int da) {
      return clamp255(k_term(sc, dc, sa, da) + overlay_term(sc, dc, sa, da, 2 * sc <= sa));
    });
  }
};
struct darken {
  static argb apply(argb d, argb s) {
    return separable(d, s,
                     [](int sc, int dc, int sa, int da) { return sc + dc - round255(std::max(sc * da, dc * sa)); });
  }
};
struct lighten {
  static argb apply(argb d, argb s) {
    return separable(d, s,
                     [](int sc, int dc, int sa, int da) { return sc + dc - round255(std::min(sc * da, dc * sa)); });
  }
};
struct difference {
  static argb apply(argb d, argb s) {
    return separable(d, s, [](int sc, int dc, int sa, int da) {
      return std::clamp(sc + dc - 2 * round255(std::min(sc * da, dc * sa)), 0, 255);
    });
  }
};
struct exclusion {
  static argb apply(argb d, argb s) {
    return separable(d, s, [](int sc, int dc, int, int) { return clamp255(255 * sc + 255 * dc - 2 * sc * dc); });
  }
};
struct dodge {
  static argb apply(argb d, argb s) { return separable(d, s, color_dodge); }
};
struct burn {
  static argb apply(argb d, argb s) { return separable(d, s, color_burn); }
};
struct soft {
  static argb apply(argb d, argb s) { return separable(d, s, soft_light); }
};
// Each result is the blend of the straight colours times sa·da: a colour whose luminance is
// kept scales by the other side's alpha ("color" takes da·S), while SetSat's scale cancels.
struct hue {
  static argb apply(argb d, argb s) {
    return non_separable(d, s, [](const triple& S, const triple& D, float sa, float da) {
      return set_lum(set_sat(scaled(S, sa), sa * sat(D)), sa * lum(D), sa * da);
    });
  }
};
struct saturation {
  static argb apply(argb d, argb s) {
    return non_separable(d, s, [](const triple& S, const triple& D, float sa, float da) {
      return set_lum(set_sat(scaled(D, sa), da * sat(S)), sa * lum(D), sa * da);
    });
  }
};
struct color {
  static argb apply(argb d, argb s) {
    return non_separable(d, s, [](const triple& S, const triple& D, float sa, float da) {
      return set_lum(scaled(S, da), sa * lum(D), sa * da);
    });
  }
};
struct luminosity {
  static argb apply(argb d, argb s) {
    return non_separable(d, s, [](const triple& S, const triple& D, float sa, float da) {
      return set_lum(scaled(D, sa), da * lum(S), sa * da);
    });
  }
};

template <class Op>
void row_of(argb* destination, const argb* source, int count) {
  for (int i = 0; i < count; ++i) destination[i] = Op::apply(destination[i], source[i]);
}

struct named_operator {
  std::string_view name;
  compose_row row;
};

const named_operator operators[] = {
    {"src-over", row_of<src_over>},     {"dst-over", row_of<dst_over>},     {"src-in", row_of<src_in>},
    {"dst-in", row_of<dst_in>},         {"src-out", row_of<src_out>},       {"dst-out", row_of<dst_out>},
    {"src-atop", row_of<src_atop>},     {"dst-atop", row_of<dst_atop>},     {"xor", row_of<xor_op>},
    {"copy", row_of<copy>},             {"multiply", row_of<multiply>},     {"screen", row_of<screen>},
    {"overlay", row_of<overlay>},       {"hard-light", row_of<hard_light>}, {"darken", row_of<darken>},
    {"lighten", row_of<lighten>},       {"difference", row_of<difference>}, {"exclusion", row_of<exclusion>},
    {"color-dodge", row_of<dodge>},     {"color-burn", row_of<burn>},       {"soft-light", row_of<soft>},
    {"hue", row_of<hue>},               {"saturation", row_of<saturation>}, {"color", row_of<color>},
    {"luminosity", row_of<luminosity>},
};

}  // namespace
}  // namespace composition

compose_row find_compose_operator(std::string_view name) {
  for (const composition::named_operator& op : composition::operators)
    if (op.name == name) return op.row;
  return nullptr;
}

}  // namespace qjs
