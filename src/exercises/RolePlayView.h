#pragma once
// The role-play window's view: the lesson card layer (LessonCardView) of a
// role-play or challenge card, in which the child dubs the characters'
// lines. Each evaluated line's recording is loaded and handed to the
// dubbing game ("dubbingComplete" [clip, the line it was recorded for]),
// which plays the lesson again with the child's voice once every line is
// dubbed ("allDubbingComplete": the bubble's card cleared, t1 played).
//
// The start runs Page 1 (t0), 2 (the countdown), 3 (playing); every line
// offers the microphone (LuYin 1). Coins fly from the microphone button.
// No music plays until the scene has loaded; then "Effects/挑战" at 0.4 for
// a challenge card, "Effects/情景课堂" at 0.5 for a role-play card. When the
// view is destroyed a challenge card's music stops, and the music resumes.
//
// It also carries a role list (one row per role: picture, average score,
// count of wrong readings) and a round banner, filled through RolePlayCmd's
// RefreshHead and SetTarget. Nothing in the game calls them yet, so the
// list stays empty and the banner hidden.

#include <string>
#include <vector>

#include "exercises/LessonCardView.h"
#include "exercises/RolePlayProxy.h"
#include "speech/StatisticsScoreData.h"

class RolePlayUI;

class RolePlayView : public LessonCardView<RolePlayProxy, RolePlayUI> {
 public:
  static constexpr const char* kChallengeMusic = "Effects/挑战";   // at 0.4
  static constexpr const char* kRolePlayMusic = "Effects/情景课堂";   // at 0.5
  static constexpr float kRoundShown = 2;                       // seconds the round banner stays
  static constexpr const char* kRolePicture = "icon/role/{0}.png";   // under the asset server's base address

  explicit RolePlayView(RolePlayUI* view);     // the shared opening and "allDubbingComplete"; no music yet

  std::vector<StatisticsScoreData> ScoreCount;   // one tally per role

  void update() override;                      // the titles and the role list's rows
  void destroy() override;                     // the shared teardown, then "allDubbingComplete" off

  void InitRewardData();                       // the per-role scores start over: one empty tally per head
  void ShowRoles();                            // InitRewardData, then one row per head
  void ShowRound();                            // the banner of the chosen role for 2 s; the list scrolled to it
  void RenderRole(int index, gui::UIObject& item);   // a row of the role list

  void OnLoadCardSceneCompleted(const ObjectArray& args) override;   // the card's music, then the start
  void OnAllDubbingComplete(const ObjectArray& args);               // the bubble's card cleared, t1 played

 protected:
  LessonWidgets Widgets() const override;
  void ShowStartStep(StartStep step) override;   // Page 1, 2, 3
  void ShowLine(GameType game, DialogueLineBehavior* line) override;   // LuYin 1 whatever the game
  void ShowWave(bool shown) override;            // VoiceWareCtrl index 1 or 0
  void ShowEvaluated(const IseResponse& answer) override;   // the role list redrawn
  gui::UIObject* CoinOrigin() const override;    // the microphone button
  void OnRecording(const std::string& url, DialogueLineBehavior* line) override;   // loaded, "dubbingComplete"
  void RightReport() override;                   // "speakedFromUI"
  void WrongReport() override;                   // the role list redrawn, "speakedFromUI"
  void OnAgain() override;                       // the per-role scores start over
  void StopMusic() override;                     // a challenge card's music stops; the music resumes

 private:
  bool IsChallenge() const;
  void RedrawRoles();
};
