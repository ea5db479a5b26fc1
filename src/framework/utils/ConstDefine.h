#pragma once
// General numbers shared across the game: the courseware timeline's first
// frame and step, the length of a day, the default camera priority.

class ConstDefine {
 public:
  static constexpr int DEFAUT_START_FRAME = 0;
  static constexpr float TIME_INTERVAL = 0.1f;     // seconds per courseware timeline frame
  static constexpr int SECOND_OF_DAY = 86400;
  static constexpr const char* DATABASE_RELATIVE_PATH = "database/";
  static constexpr int DEFAULT_PRIORITY = 10;      // camera behaviours
};
