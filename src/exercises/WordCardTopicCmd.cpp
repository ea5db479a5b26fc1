/*
 * Keeps the topic's shared state current from outside the window. The setters write the model and
 * ask for a redraw, while the Inits store the game's word and then call the matching variant view
 * directly, if one is live. Since the model is written either way, a window made later still finds
 * the last values there.
 */
#include "exercises/WordCardTopicCmd.h"

#include <memory>
#include <utility>

#include "exercises/WordCardDirectReadTopic.h"
#include "exercises/WordCardFillTopic.h"
#include "exercises/WordCardFollowReadTopic.h"
#include "platform/core/Statics.h"

namespace {

/// The group's view of exactly class T: there is one only while a window exists (its disposal empties the list).
template <class T>
T* liveView() {
  return WordCardTopicCmd::inst().getSource<T>();
}

}  // namespace

// A reset destroys the object, and the next call makes another, so fetch it anew rather than keep
// the reference across a reset.
WordCardTopicCmd& WordCardTopicCmd::inst() {
  static std::unique_ptr<WordCardTopicCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<WordCardTopicCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void WordCardTopicCmd::SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<WordData> vo) {
  WordCardTopicModel* m = model();
  m->CurrentCard = std::move(card);
  m->CurrentWord = std::move(vo);
  refresh();
}

void WordCardTopicCmd::SetCounter(int counter) {
  model()->Counter = counter;
  refresh();
}

void WordCardTopicCmd::SetDecreaseLife(float life, float totalLife) {
  WordCardTopicModel* m = model();
  m->CurrentLife = life;
  m->TotalLife = totalLife;
  refresh();
}

// The Inits do not refresh: the spelling view redraws itself when its game starts.
void WordCardTopicCmd::FillBlankInit(ContentRef<WordData> cardDataBase) {
  model()->CardDataBase = std::move(cardDataBase);
  if (auto* view = liveView<WordCardFillTopic>()) view->FillBlankInit();
}

void WordCardTopicCmd::FillBlankTips(ContentRef<WordData> cardDataBase) {
  model()->CardDataBase = std::move(cardDataBase);
  if (auto* view = liveView<WordCardFillTopic>()) view->FillBlankTips();
}

void WordCardTopicCmd::DirectReadInit(ContentRef<WordData> cardDataBase) {
  model()->CardDataBase = std::move(cardDataBase);
  // The exact class match matters here: the repeat-after view derives from this one and is made
  // earlier, yet must not be picked.
  if (auto* view = liveView<WordCardDirectReadTopic>()) view->DirectReadInit();
}

void WordCardTopicCmd::FollowReadInit(ContentRef<WordData> cardDataBase) {
  // Stored before the view is called, because its FollowReadInit reads the word back from the
  // model at once.
  model()->CardDataBase = std::move(cardDataBase);
  if (auto* view = liveView<WordCardFollowReadTopic>()) view->FollowReadInit();
}

void WordCardTopicCmd::ReviewReadInit(ContentRef<WordData> cardDataBase) { FollowReadInit(std::move(cardDataBase)); }
