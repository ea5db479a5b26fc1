#pragma once
// PhraseFollowReadMode: the child hears the phrase, then repeats it
// (GameType 9). A press plays the phrase's audio first (Prompting); the
// recording starts when it ends. Letting go while it still plays ends the
// attempt with nothing counted: the audio stops and the next press plays
// it from the start. Audio that cannot be loaded ends at once, so the
// recording starts right after the press. A failed reading shows no hint.

#include <memory>

#include "missions/modes/PhraseBattleMode.h"

class SoundTask;

class PhraseFollowReadMode : public PhraseBattleMode {
 public:
  PhraseFollowReadMode();
  ~PhraseFollowReadMode() override;

  GameType GetGameType() const override { return GameType::PhraseFollowRead; }
  std::string GetGuideVideo() const override { return "guide/phrase_follow_read.mp4"; }
  std::string GetGuideKey() const override { return "PhraseFollowRead"; }
  std::string GetEncounterLine() const override { return "Dialogs/前方发现破坏兽!"; }
  void EndGame() override;                          // also stops the phrase's audio

 protected:
  std::string GetInstructionLine() const override { return "Dialogs/跟着读"; }
  bool ShowsHint() const override { return false; }
  void OnMonsterPressed(engine::SceneObject* target) override;   // Playing -> Prompting, the audio plays
  void OnMonsterReleased() override;                // Recording -> Evaluating; Prompting -> Playing
  void OnPhraseAudioEnd();                          // Prompting -> Recording, "attackTrigger" true

 private:
  void StopSound();

  std::shared_ptr<SoundTask> soundTask;             // the phrase's audio of the current press
};
