// Writes one short video for the sample course: the counter pattern of the
// video tests (one colour per second) with a tone, small enough to ship.
//
//   make_sample_video OUT_FILE WIDTH HEIGHT FPS MILLISECONDS TONE_HZ
//
// The container follows OUT_FILE's name (.mp4, .mov, .avi). The same
// arguments always give the same bytes.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/TestVideoWriter.h"

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: make_sample_video OUT_FILE WIDTH HEIGHT FPS MILLISECONDS TONE_HZ\n");
    return 2;
  }
  testvideo::VideoRecipe recipe;
  recipe.width = std::atoi(argv[2]);
  recipe.height = std::atoi(argv[3]);
  recipe.fps = std::atoi(argv[4]);
  recipe.seconds = std::atof(argv[5]) / 1000.0;
  recipe.toneHz = std::atof(argv[6]);
  recipe.keyFrameEvery = recipe.fps;
  if (recipe.width < 16 || recipe.height < 16 || recipe.width > 1920 || recipe.height > 1920 || recipe.fps < 1 || recipe.fps > 60 ||
      !(recipe.seconds > 0 && recipe.seconds <= 60)) {
    std::fprintf(stderr, "make_sample_video: size, rate or length out of range\n");
    return 2;
  }
  const std::string error = testvideo::writeVideo(argv[1], recipe);
  if (!error.empty()) {
    std::fprintf(stderr, "make_sample_video: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
