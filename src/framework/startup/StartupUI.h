#pragma once
// The global set-up of the run, done once by start-up: constructing a
// StartupUI does it all, in this order (the object itself is not kept):
//   the speech hub; 30 frames per second; a screen that never sleeps; the
//   UI packages "UI/Animations", "UI/Fonts", "UI/ViewCom"; the toolkit's
//   button sound "Sounds/Effects/btn"; the design size 1080 x 1920; the
//   game's loader (MyGLoader) for every loader; the ViewCom bindings; the
//   UI's camera kept across scene loads at depth 10, over the scene
//   cameras; the five fonts under their aliases and "Yuanti SC" as the
//   default font; portrait orientation, whose callback logs "screen is
//   Portrait" and opens the home hub (at once when the screen already is
//   portrait, else on the frame the screen has turned); the learning-time
//   count.
// It also holds the global switches of the run read by other parts of the
// game: developer test mode (spoken answers are not recorded; a fixed
// outcome is reported instead) and the outcome used in that mode.
// Nothing is drawn in this build, so there is no frame buffer to clear
// and no performance overlay to hide.

#include <array>
#include <string_view>
#include <utility>

class StartupUI {
 public:
  static inline bool IsTest = false;      // nothing sets it at run time
  static inline bool WinOrLose = true;    // F5 sets true, F6 false

  static constexpr int FrameRate = 30;
  static constexpr int DesignWidth = 1080;
  static constexpr int DesignHeight = 1920;
  static constexpr float StageCameraDepth = 10;
  static constexpr const char* ButtonSound = "Effects/btn";   // under "Sounds/"
  static constexpr const char* DefaultFont = "Yuanti SC";
  /// Font resource and the alias the UI packages know it by, registered in this order.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> Fonts{{
      {"LILITAONE-REGULAR", "Lilita One"},
      {"方正少儿简体", "FZShaoEr-M11S"},
      {"TT1161M_", "Humnst777 BlkCn BT"},
      {"SIMYOU", "YouYuan"},
      {"HuaWenYuanTi-Bold-2", "Yuanti SC"},
  }};

  StartupUI();                            // the whole set-up, see above

 private:
  static void callback();                 // the screen is in portrait: log it and open the home hub
};
