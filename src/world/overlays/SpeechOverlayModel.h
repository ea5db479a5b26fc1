#pragma once
// The model of a speech-attack overlay's group: the card being played, the
// word or sentence the child has to say and the lives as the HUD forwards
// them. It lives for the whole run, so it keeps its content records by
// ContentRef: a record whose course map was replaced reads as absent.
// ParachuteModel, RailingModel and ShootMonsterModel are this model.

#include <string>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "framework/proxy/IModel.h"
#include "speech/ISEType.h"

class SpeechOverlayModel : public IModel {
 public:
  ContentRef<MapNode> CurrentCard;          // absent until a setter names one
  ContentRef<WordData> CurrentWord;
  ContentRef<PhraseData> CurrentSentence;
  std::string TypeName;                     // "单词" or "短句" (a page of "txt"); "" until a record is set
  float CurrentLife = 100;
  float TotalLife = 100;

  ISEType GetISEType() const;               // word when a word is present, else sentence when one is, else word
  std::string GetTopic() const;             // the present record's English text; "" with neither
};
