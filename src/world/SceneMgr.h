#pragma once
// Stand-in for the scene manager until the world module is built, which
// replaces it (and keeps these names): a switch is only recorded, so that
// callers can be tested; no scene is loaded and no loading panel shown.

#include <vector>

#include "framework/singleton/Singletion.h"

/// The member's name is the scene's name; 4 and 6 are not used.
enum class SceneName : int { Empty = 0, Startup = 1, Login = 2, Main = 3, Course = 5, MagicCard = 7 };

/// None: no loading panel; BeginWithEnd: shown at the start, hidden once the
/// scene is active; BeginWithoutEnd: shown and left up for whoever comes next.
enum class LoadingPanelShowMode : int { None = 0, BeginWithEnd = 1, BeginWithoutEnd = 2 };

class SceneMgr : public Singletion<SceneMgr> {
 public:
  struct Switch {
    SceneName scene;
    LoadingPanelShowMode mode;
    bool operator==(const Switch&) const = default;
  };

  void SwitchScene(SceneName scene, LoadingPanelShowMode mode);

  LoadingPanelShowMode loadingPanelShowMode = LoadingPanelShowMode::None;
  std::vector<Switch> switches;   // every switch asked for, in order
};
