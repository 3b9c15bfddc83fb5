// visual_check IMAGE.png [--size WxH] CHECK...
// Checks a screenshot for what a player must see; prints one line per check.
// Exit 0 when every check holds, 1 when one fails, 2 for bad arguments or an
// unreadable picture.
#include <cstdio>
#include <string>

#include "visual/ImageChecks.h"

using namespace cueless::visual;

namespace {

// Returns the exit code so that main can report and leave in one statement.
int usage(const std::string& why) {
  std::fprintf(stderr, "visual_check: %s\n", why.c_str());
  std::fprintf(
      stderr,
      "usage: visual_check IMAGE.png [--size WxH] CHECK...\n"
      "  colour:NAME:X0,Y0,X1,Y1:SHARE   NAME one of red orange wood yellow green blue white grey dark\n"
      "  few:NAME:X0,Y0,X1,Y1:SHARE      at most SHARE of the region in the colour family\n"
      "  uniform:X0,Y0,X1,Y1:SHARE       the region mostly of one colour\n"
      "  text:X0,Y0,X1,Y1                regions as fractions from the top-left corner\n"
      "  contrast:X0,Y0,X1,Y1:RATIO      ink against its backing at least RATIO:1\n"
      "  extent:X0,Y0,X1,Y1:PIXELS       its commonest colour spans at least PIXELS each way\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage("no picture given");
  std::optional<Image> image = loadPng(argv[1]);
  // stb_image keeps only the latest failure reason, so it is read straight after the failed load.
  if (!image) return usage(std::string("cannot read ") + argv[1] + ": " + stbi_failure_reason());
  // Cleared by a failing check but never set again, so the remaining checks still run and print
  // their lines.
  bool allPassed = true;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    // A trailing --size with no value after it falls through to parseCheck like any other
    // argument.
    if (arg == "--size" && i + 1 < argc) {
      std::string want = argv[++i];
      std::string got = std::to_string(image->width) + "x" + std::to_string(image->height);
      std::printf("%s size %s (wanted %s)\n", got == want ? "ok  " : "FAIL", got.c_str(), want.c_str());
      // The sizes are compared as text, so 0800x600 does not match a picture reported as 800x600.
      allPassed &= got == want;
      continue;
    }
    std::optional<Check> check = parseCheck(arg);
    // Stops at once with exit code 2, even if earlier checks have already printed their results.
    if (!check) return usage("bad check " + arg);
    Verdict v = run(*image, *check);
    std::printf("%s %s: %s\n", v.passed ? "ok  " : "FAIL", arg.c_str(), v.detail.c_str());
    allPassed &= v.passed;
  }
  // With a readable picture and no checks the loop never runs, and the result is 0.
  return allPassed ? 0 : 1;
}
