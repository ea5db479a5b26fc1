#pragma once
// The video screen component of scene and prop objects tagged "Screen": it
// plays a video onto its object's material. A stand-in until the media
// layer replaces it with the player: for now it only marks the object as a
// screen and keeps the url it was last asked to play.

#include <string>

#include "platform/engine/Component.h"

class Video : public engine::Component {
 public:
  std::string url;   // the video being shown; empty while none
};
