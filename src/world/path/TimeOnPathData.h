#pragma once
// A place on a road given by the two vertices around it and how far it lies
// from the first towards the second.

namespace QzPath {

struct TimeOnPathData {
  int prevIndex = 0;
  int nextIndex = 0;
  float percentBetweenIndices = 0.0f;   // 0 at prevIndex, 1 at nextIndex
};

}  // namespace QzPath
