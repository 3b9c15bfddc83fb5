/*
 * Draws a small picture with known contents, saves it as a PNG, loads it back through loadPng and
 * asks parseCheck and run what they see in it. The fixture rebuilds the picture before each of its
 * tests, so the loader is exercised along with the checks. Most tests are tables of check strings
 * paired with the expected verdict, whose regions are fractions of the 240 by 120 picture. Moving
 * or resizing anything drawn in SetUp therefore means recomputing those fractions. The parser and
 * missing-file tests need no picture and stand outside the fixture.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>

#include "visual/ImageChecks.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb/stb_image_write.h"

namespace cueless::visual {
namespace {

// A 5×7 pixel font, enough to letter a label.
const char* const kGlyphs[] = {
    " ### #   ##    ##   ## #   #####",  "#    #   ##    #    #  #   #    ",
    "#    #   ##    #    #  #   #    ",  "#    #   ##### ###  #  #   #### ",
    "#    #   ##    #    #  #   #    ",  "#    #   ##    #    #  #   #    ",
    " ###  ### ##### #####   ### #####",
};

// The picture a table shot roughly makes: shaded green cloth on the left,
// a dark backdrop on the right with a white label and a white ball on it.
class ImageChecksTest : public ::testing::Test {
 protected:
  static constexpr int kW = 240, kH = 120;

  // A failed ASSERT in here makes GoogleTest skip the test body, so no test runs on an empty
  // image_; TearDown still runs.
  void SetUp() override {
    std::vector<std::uint8_t> rgb(kW * kH * 3);
    // Does no bounds check, so whatever is drawn must stay inside kW by kH.
    auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
      std::uint8_t* p = &rgb[(y * kW + x) * 3];
      p[0] = r, p[1] = g, p[2] = b;
    };
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (x < kW / 2) {
          // Green falls from 170 in the top row to 125 at y = 60 and 80 in the last row, so one
          // colour family covers many different pixel values.
          auto shade = static_cast<float>(y) / kH;  // lit at the top, darker below
          put(x, y, static_cast<std::uint8_t>(20 + 20 * shade), static_cast<std::uint8_t>(170 - 90 * shade),
              static_cast<std::uint8_t>(40 + 10 * shade));
        } else {
          put(x, y, 10, 12, 30);
        }
      }
    }
    // The glyph rows are 32 columns wide, so at scale 3 the label covers x 130 to 225 and y 10 to
    // 30, clear of the cloth and the picture's edge.
    drawLabel(put, 130, 10, 3);
    for (int y = 70; y < 110; ++y) {
      for (int x = 170; x < 210; ++x) {
        // The strict comparison leaves out offsets of exactly 20, so the ball spans x 171 to 209
        // and y 71 to 109, 39 pixels each way.
        if ((x - 190) * (x - 190) + (y - 90) * (y - 90) < 400) put(x, y, 240, 240, 240);
      }
    }
    // The process id keeps test processes running at the same time from overwriting each other's
    // picture.
    path_ = (std::filesystem::temp_directory_path() / ("image_checks_" + std::to_string(::getpid()) + ".png"))
                .string();
    ASSERT_TRUE(stbi_write_png(path_.c_str(), kW, kH, 3, rgb.data(), kW * 3));
    std::optional<Image> loaded = loadPng(path_);
    ASSERT_TRUE(loaded);
    image_ = *loaded;
  }
  void TearDown() override { std::remove(path_.c_str()); }

  // Put is taken by value, but the lambda holds rgb by reference, so its copy still paints the
  // same buffer.
  template <class Put>
  static void drawLabel(Put put, int left, int top, int scale) {
    for (int row = 0; row < 7; ++row) {
      for (int col = 0; kGlyphs[row][col]; ++col) {
        if (kGlyphs[row][col] != '#') continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx)
            put(left + col * scale + dx, top + row * scale + dy, 255, 255, 255);
        }
      }
    }
  }

  // A string that does not parse fails the test here; without that, a mistyped check in a row
  // expecting false could pass unnoticed.
  Verdict check(const std::string& text) {
    std::optional<Check> c = parseCheck(text);
    EXPECT_TRUE(c) << text;
    return c ? run(image_, *c) : Verdict{};
  }

  std::string path_;
  Image image_;
};

TEST_F(ImageChecksTest, ColourFamiliesSurviveShading) {
  EXPECT_EQ(image_.width, kW);
  EXPECT_EQ(image_.height, kH);
  struct Case {
    const char* check;
    bool passes;
  };
  // The region 0.25 to 0.75 is half cloth and half backdrop, so green reaches only about 0.5 and
  // misses 0.6.
  for (Case c :
       {Case{"colour:green:0,0,0.5,1:0.95", true}, Case{"colour:green:0.5,0,1,1:0.01", false},
        Case{"colour:dark:0.5,0.3,0.65,1:0.9", true}, Case{"colour:white:0.7,0.58,0.88,0.92:0.5", true},
        Case{"colour:blue:0,0,0.5,1:0.01", false}, Case{"colour:green:0.25,0,0.75,1:0.6", false},
        Case{"few:white:0,0,0.5,1:0.01", true}, Case{"few:white:0.7,0.58,0.88,0.92:0.2", false}}) {
    Verdict v = check(c.check);
    EXPECT_EQ(v.passed, c.passes) << c.check << ": " << v.detail;
  }
}

TEST_F(ImageChecksTest, UniformFindsOneColourSurfaceWhateverItsColour) {
  struct Case {
    const char* check;
    bool passes;
  };
  // In the second row the ball takes about 18% of the region, leaving the backdrop near 82%, under
  // the 0.9 asked.
  for (Case c : {Case{"uniform:0.5,0.3,0.7,1:0.95", true},    // bare backdrop
                 Case{"uniform:0.6,0.4,1,1:0.9", false},      // backdrop and ball
                 Case{"uniform:0,0.45,0.5,0.55:0.95", true},  // a band of the cloth
                 Case{"uniform:0,0,0.5,1:0.8", false}}) {     // the cloth from lit to dark
    Verdict v = check(c.check);
    EXPECT_EQ(v.passed, c.passes) << c.check << ": " << v.detail;
  }
}

TEST_F(ImageChecksTest, TextIsFoundOnlyWhereALabelIs) {
  struct Case {
    const char* check;
    bool passes;
  };
  for (Case c : {Case{"text:0.52,0.05,1,0.3", true},      // the label
                 Case{"text:0.52,0.4,0.7,1", false},      // blank backdrop
                 Case{"text:0.68,0.55,0.9,0.95", false},  // the ball: one solid shape
                 Case{"text:0,0,0.5,1", false}}) {        // shaded cloth
    Verdict v = check(c.check);
    EXPECT_EQ(v.passed, c.passes) << c.check << ": " << v.detail;
  }
}

TEST_F(ImageChecksTest, ContrastReadsInkAgainstItsBacking) {
  struct Case {
    const char* check;
    bool passes;
  };
  for (Case c : {Case{"contrast:0.52,0.05,1,0.3:4.5", true},       // white label on the dark backdrop
                 Case{"contrast:0.76,0.65,0.82,0.85:1.5", false},  // inside the ball: white on white
                 Case{"contrast:0,0,0.5,1:4.5", false},            // shaded cloth holds no ink
                 Case{"contrast:0.52,0.4,0.7,1:1.1", false}}) {    // blank backdrop
    Verdict v = check(c.check);
    EXPECT_EQ(v.passed, c.passes) << c.check << ": " << v.detail;
  }
}

TEST_F(ImageChecksTest, ExtentMeasuresTheShapeOfTheCommonestColour) {
  struct Case {
    const char* check;
    bool passes;
  };
  // The ball fills about 59% of its region, which makes white the commonest colour there; its 39
  // pixels lie between the 30 and 45 asked. In the last row the backdrop outnumbers the label's
  // ink.
  for (Case c :
       {Case{"extent:0.5,0.3,1,1:20", false},              // the backdrop fills it: no shape
        Case{"extent:0,0,0.5,1:20", false},                // nor does the cloth
        Case{"extent:0.696,0.558,0.8875,0.942:30", true},  // the ball, about 37 px across
        Case{"extent:0.696,0.558,0.8875,0.942:45", false}, Case{"extent:0.52,0.05,0.9,0.3:20", false}}) {
    Verdict v = check(c.check);
    EXPECT_EQ(v.passed, c.passes) << c.check << ": " << v.detail;
  }
}

TEST(ImageChecksParse, RejectsMalformedChecks) {
  // Covers an unknown colour, three coordinates, a threshold that is no number, a right edge left
  // of the left one, a coordinate above 1, an unknown kind and missing thresholds.
  for (const char* bad : {"colour:pink:0,0,1,1:0.5", "colour:green:0,0,1:0.5", "colour:green:0,0,1,1:lots",
                          "text:0.5,0,0.2,1", "text:0,0,1.5,1", "shape:0,0,1,1", "colour:green:0,0,1,1",
                          "uniform:0,0,1,1", "contrast:0,0,1,1", "extent:0,0,1,1", "few:white:0,0,1,1"}) {
    EXPECT_FALSE(parseCheck(bad)) << bad;
  }
  // Four different coordinates, so that a mix-up in their order would show in y1.
  std::optional<Check> ok = parseCheck("colour:wood:0.1,0.2,0.3,0.4:0.25");
  ASSERT_TRUE(ok);
  EXPECT_STREQ(ok->colour->name, "wood");
  EXPECT_FLOAT_EQ(ok->region.y1, 0.4f);
  EXPECT_FLOAT_EQ(ok->minShare, 0.25f);
}

TEST(ImageChecksLoad, AMissingPictureIsNoPicture) { EXPECT_FALSE(loadPng("/nonexistent/shot.png")); }

}  // namespace
}  // namespace cueless::visual
