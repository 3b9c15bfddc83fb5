#pragma once
// What a screenshot must show: colours filling regions and text where labels
// are. Regions are fractions of the picture from its top-left corner, as one
// looks at it. Shared by the visual_check tool and its tests.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include "stb/stb_image.h"

namespace cueless::visual {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // rows top-down

  struct Pixel {
    float r, g, b;
  };
  Pixel at(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
};

inline std::optional<Image> loadPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  std::uint8_t* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
  if (!data) return std::nullopt;
  Image image{w, h, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * h * 3)};
  stbi_image_free(data);
  return image;
}

struct Region {
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

struct PixelBox {
  int x0, y0, x1, y1;  // x1, y1 excluded
  int count() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

inline PixelBox pixelsOf(const Image& image, Region r) {
  auto px = [](float f, int size) { return std::clamp(static_cast<int>(std::lround(f * size)), 0, size); };
  return {px(r.x0, image.width), px(r.y0, image.height), px(r.x1, image.width), px(r.y1, image.height)};
}

struct Hsv {
  float h, s, v;  // hue in degrees
};

inline Hsv hsvOf(Image::Pixel p) {
  float hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
  float chroma = hi - lo;
  Hsv out{0, hi > 0 ? chroma / hi : 0, hi};
  if (chroma <= 0) return out;
  if (hi == p.r) out.h = 60 * std::fmod((p.g - p.b) / chroma + 6, 6.0f);
  if (hi == p.g) out.h = 60 * ((p.b - p.r) / chroma + 2);
  if (hi == p.b) out.h = 60 * ((p.r - p.g) / chroma + 4);
  return out;
}

// Colour families, by hue, saturation and value, so that lighting and shading
// do not change what a surface counts as.
struct ColourClass {
  const char* name;
  bool (*matches)(Hsv);
};

inline const std::vector<ColourClass>& colourClasses() {
  static const std::vector<ColourClass> classes = {
      {"red", [](Hsv c) { return (c.h < 15 || c.h >= 340) && c.s > 0.4f && c.v > 0.2f; }},
      {"orange", [](Hsv c) { return c.h >= 15 && c.h < 40 && c.s > 0.5f && c.v > 0.5f; }},
      {"wood", [](Hsv c) { return c.h >= 10 && c.h < 45 && c.s > 0.3f && c.v > 0.12f && c.v <= 0.8f; }},
      {"yellow", [](Hsv c) { return c.h >= 40 && c.h < 70 && c.s > 0.4f && c.v > 0.4f; }},
      {"green", [](Hsv c) { return c.h >= 75 && c.h < 170 && c.s > 0.25f && c.v > 0.12f; }},
      {"blue", [](Hsv c) { return c.h >= 180 && c.h < 260 && c.s > 0.2f && c.v > 0.15f; }},
      {"white", [](Hsv c) { return c.s < 0.2f && c.v > 0.75f; }},
      {"grey", [](Hsv c) { return c.s < 0.2f && c.v > 0.2f && c.v <= 0.75f; }},
      {"dark", [](Hsv c) { return c.v <= 0.2f; }},
  };
  return classes;
}

inline const ColourClass* findColourClass(const std::string& name) {
  for (const ColourClass& c : colourClasses()) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

// The share of the region's pixels in the colour family.
inline float colourShare(const Image& image, Region region, const ColourClass& colour) {
  PixelBox box = pixelsOf(image, region);
  if (box.count() == 0) return 0;
  int hits = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) hits += colour.matches(hsvOf(image.at(x, y))) ? 1 : 0;
  }
  return static_cast<float>(hits) / box.count();
}

// The share of the region's pixels close to its median colour: a surface of
// one colour, whatever that colour is (a table's cloth in any of its colours).
inline float uniformShare(const Image& image, Region region) {
  PixelBox box = pixelsOf(image, region);
  if (box.count() == 0) return 0;
  std::vector<float> channels[3];
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      Image::Pixel p = image.at(x, y);
      channels[0].push_back(p.r), channels[1].push_back(p.g), channels[2].push_back(p.b);
    }
  }
  float median[3];
  for (int c = 0; c < 3; ++c) {
    std::vector<float> v = channels[c];
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    median[c] = v[v.size() / 2];
  }
  constexpr float kClose = 0.1f;  // RGB distance, channels 0..1
  int close = 0;
  for (std::size_t i = 0; i < channels[0].size(); ++i) {
    float dr = channels[0][i] - median[0], dg = channels[1][i] - median[1], db = channels[2][i] - median[2];
    close += dr * dr + dg * dg + db * db <= kClose * kClose;
  }
  return static_cast<float>(close) / box.count();
}

struct InkMeasure {
  float share = 0;    // pixels that stand out from the region's background
  int runs = 0;       // horizontal runs of such pixels
  float meanRun = 0;  // their mean length in pixels
  int inkedRows = 0;  // rows holding any
  bool looksLikeText = false;
};

inline float luminance(Image::Pixel p) { return 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b; }

// Text reads as many short strokes that contrast with the background behind
// them; a blank patch has none and a solid shape has few long ones.
inline InkMeasure measureInk(const Image& image, Region region) {
  PixelBox box = pixelsOf(image, region);
  InkMeasure m;
  if (box.count() == 0) return m;
  std::vector<float> lums;
  lums.reserve(box.count());
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) lums.push_back(luminance(image.at(x, y)));
  }
  std::vector<float> sorted = lums;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  float background = sorted[sorted.size() / 2];
  int width = box.x1 - box.x0, ink = 0, runLength = 0;
  for (int row = 0; row < box.y1 - box.y0; ++row) {
    bool inRun = false, rowInked = false;
    for (int col = 0; col < width; ++col) {
      bool isInk = std::fabs(lums[static_cast<std::size_t>(row) * width + col] - background) > 0.25f;
      ink += isInk;
      runLength += isInk;
      if (isInk && !inRun) ++m.runs;
      inRun = isInk;
      rowInked |= isInk;
    }
    m.inkedRows += rowInked;
  }
  m.share = static_cast<float>(ink) / box.count();
  m.meanRun = m.runs ? static_cast<float>(runLength) / m.runs : 0;
  float strokeLimit = std::max(4.0f, 0.12f * width);
  m.looksLikeText =
      m.share >= 0.01f && m.share <= 0.6f && m.runs >= 8 && m.inkedRows >= 4 && m.meanRun <= strokeLimit;
  return m;
}

// The relative luminance of a pixel, its channels taken out of sRGB first.
inline float relativeLuminance(Image::Pixel p) {
  auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(p.r) + 0.7152f * linear(p.g) + 0.0722f * linear(p.b);
}

// How well a label reads on what is behind it: the contrast ratio between
// the region's commonest shade (its backing) and its strongest ink, taken a
// few per cent in from the extremes so that a stray pixel does not count.
inline float inkContrast(const Image& image, Region region) {
  PixelBox box = pixelsOf(image, region);
  if (box.count() == 0) return 1;
  std::vector<float> lums;
  lums.reserve(box.count());
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) lums.push_back(relativeLuminance(image.at(x, y)));
  }
  std::sort(lums.begin(), lums.end());
  auto ratio = [](float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); };
  const std::size_t edge = lums.size() / 50;
  const float backing = lums[lums.size() / 2];
  return std::max(ratio(backing, lums[edge]), ratio(backing, lums[lums.size() - 1 - edge]));
}

// How far the region's commonest colour spans it, in pixels: the rows and the
// columns it covers for at least 30% of their length (an icon on a button
// takes out only the lines it crosses). A button or a disc framed with a
// margin measures its own size; a colour that covers an edge line of the
// region is a backdrop, not a framed shape, and measures 0.
struct Extent {
  int width = 0, height = 0;
};

inline Extent colourExtent(const Image& image, Region region) {
  PixelBox box = pixelsOf(image, region);
  if (box.count() == 0) return {};
  std::vector<Image::Pixel> pixels;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) pixels.push_back(image.at(x, y));
  auto medianOf = [&](float Image::Pixel::*channel) {
    std::vector<float> v;
    for (const Image::Pixel& p : pixels) v.push_back(p.*channel);
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  const Image::Pixel median{medianOf(&Image::Pixel::r), medianOf(&Image::Pixel::g),
                            medianOf(&Image::Pixel::b)};
  const int w = box.x1 - box.x0, h = box.y1 - box.y0;
  std::vector<int> rows(h, 0), cols(w, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Image::Pixel& p = pixels[static_cast<std::size_t>(y) * w + x];
      const float dr = p.r - median.r, dg = p.g - median.g, db = p.b - median.b;
      if (dr * dr + dg * dg + db * db > 0.01f) continue;
      ++rows[y], ++cols[x];
    }
  }
  auto covered = [](const std::vector<int>& counts, int length) {
    return static_cast<int>(
        std::count_if(counts.begin(), counts.end(), [length](int c) { return c * 10 >= length * 3; }));
  };
  auto edgeCovered = [](const std::vector<int>& counts, int length) {
    return counts.front() * 10 >= length * 3 || counts.back() * 10 >= length * 3;
  };
  if (edgeCovered(rows, w) || edgeCovered(cols, h)) return {};
  return {covered(cols, h), covered(rows, w)};
}

// One check of the command line:
//   colour:NAME:X0,Y0,X1,Y1:SHARE  at least SHARE (0..1) of the region is of the colour family NAME
//   few:NAME:X0,Y0,X1,Y1:SHARE     at most SHARE of it is (a plate is never white)
//   uniform:X0,Y0,X1,Y1:SHARE      at least SHARE of the region is close to its median colour
//   text:X0,Y0,X1,Y1               the region holds text
//   contrast:X0,Y0,X1,Y1:RATIO     its ink stands out from its backing by at least RATIO:1
//   extent:X0,Y0,X1,Y1:PIXELS      its commonest colour spans at least PIXELS each way
struct Check {
  enum class Kind { Colour, Few, Uniform, Text, Contrast, Extent } kind = Kind::Colour;
  const ColourClass* colour = nullptr;
  Region region;
  float minShare = 0;
  std::string source;
};

inline std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, sep);) parts.push_back(part);
  return parts;
}

inline bool parseFloat(const std::string& s, float& out) {
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  in >> out;
  return !in.fail() && in.eof();
}

inline std::optional<Region> parseRegion(const std::string& s) {
  std::vector<std::string> parts = split(s, ',');
  if (parts.size() != 4) return std::nullopt;
  Region r;
  if (!parseFloat(parts[0], r.x0) || !parseFloat(parts[1], r.y0) || !parseFloat(parts[2], r.x1) ||
      !parseFloat(parts[3], r.y1))
    return std::nullopt;
  if (r.x0 < 0 || r.y0 < 0 || r.x1 > 1 || r.y1 > 1 || r.x0 >= r.x1 || r.y0 >= r.y1) return std::nullopt;
  return r;
}

inline std::optional<Check> parseCheck(const std::string& s) {
  std::vector<std::string> parts = split(s, ':');
  Check check;
  check.source = s;
  if (parts.size() == 2 && parts[0] == "text") {
    check.kind = Check::Kind::Text;
    std::optional<Region> r = parseRegion(parts[1]);
    if (!r) return std::nullopt;
    check.region = *r;
    return check;
  }
  if (parts.size() == 3 && (parts[0] == "uniform" || parts[0] == "contrast" || parts[0] == "extent")) {
    check.kind = parts[0] == "uniform"    ? Check::Kind::Uniform
                 : parts[0] == "contrast" ? Check::Kind::Contrast
                                          : Check::Kind::Extent;
    std::optional<Region> r = parseRegion(parts[1]);
    if (!r || !parseFloat(parts[2], check.minShare)) return std::nullopt;
    check.region = *r;
    return check;
  }
  if (parts.size() != 4 || (parts[0] != "colour" && parts[0] != "few")) return std::nullopt;
  if (parts[0] == "few") check.kind = Check::Kind::Few;  // at most the share: no white plate
  check.colour = findColourClass(parts[1]);
  std::optional<Region> r = parseRegion(parts[2]);
  if (!check.colour || !r || !parseFloat(parts[3], check.minShare)) return std::nullopt;
  check.region = *r;
  return check;
}

struct Verdict {
  bool passed = false;
  std::string detail;  // what was measured
};

inline Verdict run(const Image& image, const Check& check) {
  std::ostringstream detail;
  detail.imbue(std::locale::classic());
  if (check.kind == Check::Kind::Text) {
    InkMeasure m = measureInk(image, check.region);
    detail << "ink share " << m.share << ", " << m.runs << " strokes of mean length " << m.meanRun
           << " px in " << m.inkedRows << " rows";
    return {m.looksLikeText, detail.str()};
  }
  if (check.kind == Check::Kind::Contrast) {
    float contrast = inkContrast(image, check.region);
    detail << "contrast " << contrast << ":1 (wanted at least " << check.minShare << ":1)";
    return {contrast >= check.minShare, detail.str()};
  }
  if (check.kind == Check::Kind::Extent) {
    Extent e = colourExtent(image, check.region);
    detail << "spans " << e.width << "x" << e.height << " px (wanted at least " << check.minShare << ")";
    return {static_cast<float>(std::min(e.width, e.height)) >= check.minShare, detail.str()};
  }
  if (check.kind == Check::Kind::Uniform) {
    float share = uniformShare(image, check.region);
    detail << "share near the median colour " << share << " (wanted at least " << check.minShare << ")";
    return {share >= check.minShare, detail.str()};
  }
  float share = colourShare(image, check.region, *check.colour);
  if (check.kind == Check::Kind::Few) {
    detail << check.colour->name << " share " << share << " (wanted at most " << check.minShare << ")";
    return {share <= check.minShare, detail.str()};
  }
  detail << check.colour->name << " share " << share << " (wanted at least " << check.minShare << ")";
  return {share >= check.minShare, detail.str()};
}

}  // namespace cueless::visual
