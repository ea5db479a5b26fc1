#pragma once
// The short-sentence card's command: how the course map, the HUD, the
// phrase game modes and the quick-game screen reach the card, whether or
// not its window is open. One instance (inst) for the run.
//
// Model operations (SetEnLevelVoCmd, the three Inits, SetCounter,
// SetDecreaseLife) change the model and, except SetEnLevelVoCmd, refresh
// the group: an open card redraws in the next frame, a closed one shows the
// model when it opens again. View operations go to the view of the open
// window and do nothing while it is closed; SetRefAnswer keeps the answer
// in the model either way, and ShowOrHidePopup always stops the talking
// mascot (showing) or the one-shot sound service (hiding), since the game
// modes expect those quiet whatever the card shows.

#include <string>

#include <glm/vec3.hpp>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/PhraseData.h"
#include "exercises/ShortSentenceCardProxy.h"

class ShortSentenceCardCmd : public ShortSentenceCardProxy {
 public:
  ShortSentenceCardCmd() : ShortSentenceCardProxy(false) {}
  static ShortSentenceCardCmd& inst();                 // made on first use, reset with the statics

  // Model
  void SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<PhraseData> vo);   // the card and its sentence; no refresh
  void FollowReadInit(ContentRef<PhraseData> cardDataBase);    // the game's sentence, follow-read page; refresh
  void ReadSelfInit(ContentRef<PhraseData> cardDataBase);      // the game's sentence, read-yourself page; refresh
  void TranslationInit(ContentRef<PhraseData> cardDataBase);   // the game's sentence, translation page; refresh
  void SetCounter(int counter);                                // readings left; refresh
  void SetDecreaseLife(float life, float totalLife);           // the life bar; refresh

  // View
  void EnableSpeech();                                 // the card shows it listens: the fill at full width
  void SetRefAnswer(std::string Answer);               // kept; the open card shows it at once on the reading face
  void SetNormal();                                    // the open card back on the reading face
  void ShowOrHidePopup(bool boo, glm::vec3 iconPosition3D);   // the popup over a world point, or closed
  void PlaySoundProgress(float time);                  // nothing: no caller plays the sentence's progress
  void execute() { refresh(); }                        // redraw request
};
