#pragma once
// The app's engine scenes, registered under their SceneName names:
//   Startup    the object "StartupMgr" with StartupMgr: loading it starts the app
//   Login      nothing of its own: the home hub and the login screens are UI over it
//   Main       the object "MainMgr" with MainMgr, which shows the home hub again
//   Course     the object "CourseMgr" with CourseMgr, which plays the card picked on the course map
//   MagicCard  nothing of its own yet: the magic-card game comes with the scan module
// Each scene takes LoadFrames frames to load asynchronously. Registering also
// fills the mission table (MissionTable::RegisterMissions).

class GameScenes {
 public:
  static constexpr int LoadFrames = 3;
  static void Register();   // with the current engine; registering again replaces them
};
