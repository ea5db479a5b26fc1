#pragma once
// Small videos made inside a test or a benchmark with libavcodec: a counter
// pattern (one solid colour per second of video, so the colour on screen
// says which second is shown) with a tone on the sound track. The container
// comes from the file name: .avi holds plain 16-bit samples, .mp4 and .mov AAC; the
// pictures are MPEG-4 video, or JPEG images when asked.

#include <string>
#include <vector>

#include "platform/engine/Color32.h"

namespace testvideo {

struct VideoRecipe {
  int width = 64;
  int height = 36;
  int fps = 10;
  double seconds = 4;
  int keyFrameEvery = 15;      // pictures between key frames: seeks must decode forward from one
  bool audio = true;
  double toneHz = 440;         // the sound track's sine (amplitude 0.5)
  bool moving = false;         // a busy moving pattern over the colour, so decoding costs what real footage does
  bool mjpeg = false;          // pictures as JPEG images instead of MPEG-4 video
};

/// The colour of second `second` of every test video (a cycle of four).
engine::Color32 secondColour(int second);

/// Writes the video; "" on success, else why not.
std::string writeVideo(const std::string& path, const VideoRecipe& recipe);

}  // namespace testvideo
