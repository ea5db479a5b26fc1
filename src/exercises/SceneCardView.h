#pragma once
// The scene card window's view: the lesson card layer (LessonCardView) of
// a scene card, in which the child reads some of the lesson's lines, each
// as its game asks: c1 "跟读" (15) or "直接读" (16) with the line in the
// subtitle strip, which after the result holds the reference text and,
// after a wrong line, shows "错误" (the page returns to "默认" 1 s later,
// unless it is "随机"). Coins fly from the subtitle strip; a direct read
// plays the child's recording back. The lesson may place a text box on the
// screen (StartUpdateTextBounds). Its music, "Effects/情景课堂" at 0.5,
// plays while the window lives.

#include <string>

#include "exercises/LessonCardView.h"
#include "exercises/SceneCardProxy.h"

class SceneCardUI;

class SceneCardView : public LessonCardView<SceneCardProxy, SceneCardUI> {
 public:
  static constexpr const char* kMusic = "Effects/情景课堂";     // the card's background music, at 0.5

  explicit SceneCardView(SceneCardUI* view);   // the shared opening, then the music

  void StartUpdateTextBounds(const std::string& content, int size, float x, float y);   // the text box shown
  void StopUpdateTextBounds();                 // the text box hidden

 protected:
  LessonWidgets Widgets() const override;
  void ShowStartStep(StartStep step) override;   // c1 at index 1 for the countdown, "默认" once playing
  void ShowLine(GameType game, DialogueLineBehavior* line) override;
  void ShowWave(bool shown) override;            // VoiceWareCtrl "显示" or "隐藏"
  void ShowEvaluated(const IseResponse& answer) override;   // the subtitle holds the reference text
  gui::UIObject* CoinOrigin() const override;    // the subtitle strip
  void OnRecording(const std::string& url, DialogueLineBehavior* line) override;   // a direct read's playback
  void RightReport() override;                   // page back unless "随机"; "speakedFromUI"
  void WrongReport() override;                   // "错误"; page back 1 s later unless "随机"; "speakedFromUI"
  void StopMusic() override;                     // the card's music stops with the window

 private:
  void PlayRecording(const std::string& url);    // the child's recording, at once on the one-shot sound service
};
