#pragma once
// The word card topic's command: how the course map, the HUD and the word
// warm-up reach the word card window, whether or not it is open. One
// instance (inst) for the run.
//
// SetEnLevelVoCmd, SetCounter and SetDecreaseLife change the model and
// refresh the group. The Inits store the game's word and hand it to the
// variant view of the open window's group (nothing more without one); they
// do not refresh: the spelling view redraws itself.

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/WordData.h"
#include "exercises/WordCardTopicProxy.h"

class WordCardTopicCmd : public WordCardTopicProxy {
 public:
  WordCardTopicCmd() : WordCardTopicProxy(false) {}
  static WordCardTopicCmd& inst();                     // made on first use, reset with the statics

  void SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<WordData> vo);   // the card and its word; refresh
  void SetCounter(int counter);                        // the remaining count; refresh
  void SetDecreaseLife(float life, float totalLife);   // the life bar; refresh
  void FillBlankInit(ContentRef<WordData> cardDataBase);     // the game's word; the plain spelling game
  void FillBlankTips(ContentRef<WordData> cardDataBase);     // the game's word; the spelling game with tips
  void DirectReadInit(ContentRef<WordData> cardDataBase);    // the game's word; the read-by-yourself turn
  void FollowReadInit(ContentRef<WordData> cardDataBase);    // the game's word; the repeat-after turn
  void ReviewReadInit(ContentRef<WordData> cardDataBase);    // as FollowReadInit
  void execute() { refresh(); }                        // redraw request
};
