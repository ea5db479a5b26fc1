#pragma once
// WordFollowReadMode: the child hears the word, then repeats it (GameType
// 4). A press plays the word's audio first (Prompting); the recording
// starts when it ends. Letting go while it still plays ends the attempt
// with nothing counted: the audio stops and the monster roams again.
// Audio that cannot be loaded ends at once, so the recording starts right
// after the press. A failed reading shows no hint: the child has just
// heard the word. The pool must hold CardMoveMono1 monsters.

#include <memory>

#include "missions/modes/WordCardBattleMode.h"

class SoundTask;

class WordFollowReadMode : public WordCardBattleMode {
 public:
  WordFollowReadMode();
  ~WordFollowReadMode() override;

  GameType GetGameType() const override { return GameType::WordFollowRead; }
  std::string GetGuideVideo() const override { return "guide/word_follow_read.mp4"; }
  std::string GetGuideKey() const override { return "WordFollowRead"; }
  std::string GetEncounterLine() const override { return "Dialogs/前方发现破坏兽!"; }
  int GetMonsterCount() const override { return 3; }
  bool ShowsHint() const override { return false; }
  void SelectMonster(engine::SceneObject* monsterObject) override;   // Playing -> Prompting, the word plays
  void ReleaseMonster() override;                   // Recording -> Evaluating; Prompting -> Playing
  void EndGame() override;                          // also stops the word's audio

 protected:
  std::string GetInstructionLine() const override { return "Dialogs/跟着读"; }
  void OnWordAudioEnd();                            // Prompting -> Recording, "attackTrigger" true

 private:
  void StopSound();

  std::shared_ptr<SoundTask> soundTask;             // the word's audio of the current press
};
