#pragma once
// What sets one speech-attack overlay apart from its two twins. The
// parachute, railing and monster-shooting overlays are one design; each
// family's traits (Parachute.h, Railing.h, ShootMonster.h) name one row of
// this table and the templates (SpeechOverlay*.h) do the rest.

struct SpeechOverlayRow {
  const char* group;        // the proxy group's name, that of its group class
  const char* item;         // the screen's item in package "ViewCom"
  bool initPlaysEnergy;     // its Init operation plays the energy group's "NengLiangDongHua" once
  const char* createdLog;   // written when its view is made; null for none
};

inline constexpr SpeechOverlayRow kParachuteRow{"ParachuteProxy", "Parachute", false, nullptr};
inline constexpr SpeechOverlayRow kRailingRow{"RailingProxy", "Railing", false, nullptr};
inline constexpr SpeechOverlayRow kShootMonsterRow{"ShootMonsterProxy", "ShootMonster", true, "ShootMonsterView"};
