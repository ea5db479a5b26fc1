#pragma once
// CardMission: one card of the course map played as an ordered list of
// games, one GameMode each. The base owns the games and the 1-based number
// of the current one, the ten lives and their HUD display, the loading
// panel's slowly rising floor, the alert that ends a mission whose content
// failed to load, the overall progress and the completion event. The
// concrete missions decide how content loads, which mode each game gets
// and how lives are lost. CourseMgr holds the one current mission.
//
// Missions are shared objects: every timer and continuation holds a
// core::WeakRef to its mission and does nothing once it is gone. A mode
// the mission drops (ReleaseGameMode) is released in a later frame, never
// inside one of the mode's own calls.

#include <functional>
#include <memory>
#include <vector>

#include "framework/timers/Timer.h"
#include "missions/core/GameItem.h"
#include "missions/core/GameMode.h"
#include "platform/core/Object.h"

class CardMission : public core::Object {
 public:
  static constexpr int MaxLife = 10;
  static constexpr const char* LoadFailedText = "资源加载失败";
  static constexpr const char* NoNetworkText = "无法访问网络,请检查网络连接";

  ~CardMission() override;

  std::vector<std::shared_ptr<GameItem>> games;   // in play order; filled by the concrete constructor
  int gameIndex = 1;                              // 1-based number of the current game
  std::shared_ptr<GameMode> gameMode;             // the current game's mode, or none between games
  int totalFails = 0;                             // failed answers of the finished games
  int life = MaxLife;
  Timer::Ptr fakeProgressTimer;                   // the looping floor timer, or none
  float fakeProgress = 0.0f;                      // the loading floor in percent, 0..99

  /// A new, not yet started mode for the current game; none for a type the mission does not play.
  virtual std::shared_ptr<GameMode> CreateGameMode() = 0;
  virtual void Load() = 0;                                       // once, after construction
  /// Ends the current game, releases every object and package, then calls onUnloaded (maybe frames later).
  virtual void Unload(std::function<void()> onUnloaded) = 0;
  virtual void StartMission(bool isFirstStart) = 0;              // from game 1 with full lives
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void Complete();                                       // HideLife; "openMissionCompletedUI" [totalFails]
  virtual void ReceiveScore(float score);                        // to gameMode; ignored without one
  /// Takes `damage` lives, shows the loss after `delay` s; whether lives remain.
  virtual bool LoseLife(int damage, float delay) = 0;

  bool IsAllGamesDone() const { return static_cast<int>(games.size()) < gameIndex; }
  /// The load-failure alert's button: "missionExit", music off, panel hidden, windows closed, course map opened.
  static void ExitToCourseMap(int button);

 protected:
  CardMission() = default;

  std::shared_ptr<GameItem> GetCurrentGame() const;              // games[gameIndex - 1]; none out of range
  void StartFakeProgress();                                      // a looping 5 s timer: OnFakeProgressTick
  void OnFakeProgressTick();                                     // fakeProgress + 1, at most 99
  void ShowLoadingProgress(float progress, float netSpeed);      // scene-loading panel at max(floor, progress)
  void StopFakeProgress();                                       // timer cancelled, floor 0
  void OnLoadFailed();                                           // StopFakeProgress; the alert (network-aware), once
  /// "missionProgress" [(gameIndex - 1 + fraction) / games]; nothing for a mission without games.
  void ReportProgress(float fraction);
  void ResetLife() { life = MaxLife; }
  void RefreshLife();                                            // TopCmd SetDecreaseLife(life, 10)
  void ShowLife();                                               // RefreshLife; SetLifeVisible(2)
  void HideLife();                                               // SetLifeVisible(0)
  /// Drops gameMode; the mode itself is released in a later frame.
  void ReleaseGameMode();
  /// The current mode's reports reach the mission only while it is still the current mode and the mission is
  /// not unloaded (an ended game may still report): onGameEnd -> OnGameEnd, onLifeHit -> LoseLife and, when
  /// `withProgress`, onProgress -> ReportProgress.
  void ConnectGameMode(bool withProgress);
  virtual void OnGameEnd(int failCount) = 0;                     // the current game has ended with that many fails

  bool m_unloaded = false;                                       // Unload has begun: no report counts any more

 private:
  bool m_loadFailed = false;                                     // the alert was shown
};
