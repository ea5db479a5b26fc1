#pragma once
// One joystick reading: the stick's deflection along the screen's
// horizontal (offsetX) and vertical (offsetY) axes, and its angle.
// Object elements walk towards (offsetX, 0, -offsetY); `degree` is carried
// along for whoever shows the stick.

struct JoyVo {
  float offsetX = 0;
  float offsetY = 0;
  float degree = 0;
};
