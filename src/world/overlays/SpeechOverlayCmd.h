#pragma once
// The command of one speech-attack overlay (ParachuteCmd and its twins):
// what the course map and the HUD feed whether or not the overlay is open.
// Each setter changes the model and refreshes the group, so an open view
// redraws in the next frame. The one instance is made on first use.

#include <memory>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "platform/core/Statics.h"

template <class Family>
class SpeechOverlayCmd : public Family::Group {
 public:
  SpeechOverlayCmd() : Family::Group(false) {}

  static typename Family::Cmd& inst();                                        // the instance everybody uses

  void SetWord(ContentRef<WordData> wordData, ContentRef<MapNode> cardVo);   // a present word replaces the sentence
  void SetSentence(ContentRef<PhraseData> phraseData, ContentRef<MapNode> cardVo);   // and the other way round
  void SetDecreaseLife(float life, float totalLife);                          // the lives as the HUD forwards them
  void execute() { this->refresh(); }

 protected:
  void InitView();                                                            // the open view's Init; else nothing
};

template <class Family>
typename Family::Cmd& SpeechOverlayCmd<Family>::inst() {
  static std::unique_ptr<typename Family::Cmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<typename Family::Cmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

template <class Family>
void SpeechOverlayCmd<Family>::SetWord(ContentRef<WordData> wordData, ContentRef<MapNode> cardVo) {
  auto* model = this->model();
  if (IsPresent(wordData)) {
    model->CurrentSentence.reset();
    model->TypeName = "单词";
  }
  model->CurrentWord = std::move(wordData);
  model->CurrentCard = std::move(cardVo);
  this->refresh();
}

template <class Family>
void SpeechOverlayCmd<Family>::SetSentence(ContentRef<PhraseData> phraseData, ContentRef<MapNode> cardVo) {
  auto* model = this->model();
  if (IsPresent(phraseData)) {
    model->CurrentWord.reset();
    model->TypeName = "短句";
  }
  model->CurrentSentence = std::move(phraseData);
  model->CurrentCard = std::move(cardVo);
  this->refresh();
}

template <class Family>
void SpeechOverlayCmd<Family>::SetDecreaseLife(float life, float totalLife) {
  auto* model = this->model();
  model->CurrentLife = life;
  model->TotalLife = totalLife;
  this->refresh();
}

template <class Family>
void SpeechOverlayCmd<Family>::InitView() {
  if (auto* view = this->template getSource<typename Family::View>()) view->Init();
}
