/*
 * Maps a scene to its registered name with a plain switch; a value outside the listed members
 * comes back as "Empty".
 */
#include "world/SceneName.h"

const char* sceneNameText(SceneName scene) {
  switch (scene) {
    case SceneName::Empty: return "Empty";
    case SceneName::Startup: return "Startup";
    case SceneName::Login: return "Login";
    case SceneName::Main: return "Main";
    case SceneName::Course: return "Course";
    case SceneName::MagicCard: return "MagicCard";
  }
  return "Empty";
}
