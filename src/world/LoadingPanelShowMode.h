#pragma once
// How a scene switch uses the scene-loading panel.
//   None             no loading panel
//   BeginWithEnd     shown at the start, hidden once the new scene is active
//   BeginWithoutEnd  shown at the start and left up for whoever comes next

enum class LoadingPanelShowMode : int { None = 0, BeginWithEnd = 1, BeginWithoutEnd = 2 };
