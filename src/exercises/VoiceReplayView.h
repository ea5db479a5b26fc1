#pragma once
// The voice replay window's view. After each refresh it reads the stored
// utterances of the model's card and shows them on the card kind's page of
// c1, one row each, in stored order:
// - Word: page "单词", the word's en / ch over WordGroup.Words, rows "No.<i>" (from No.0) and the score;
// - Phrase: page "短句", the phrase's en / ch over PhraseGroup.Phrases, rows of RefTxt and the score;
// - Scene and RolePlay: page "情景", the courseware's en / ch over SceneGroup.Scenes, rows of RefTxt and the score;
// - Translation: page "翻译", no header, TranslationGroup.Words, rows "No.<i>" and the score.
// Any other kind has no page: the window, its rows and the model's list stay
// as they were, so a row still plays what it shows.
//
// Every row's ReplayBtn plays the child's recording (Url) through the
// speech-file loader, which reads only below the cache: a path leading out
// of it is refused and plays as missing. The rows' SourceVoiceBtn
// (SourceUrl), WordReplayBtn and PhraseReplayBtn (the card's word or phrase
// audio) play model audio, which lives in the content store and so loads
// through LoadAudio. Each press starts a new load; no clip is kept.
//
// The close button and the back key close the window with destruction.
//
// Lifetime: the loads resume only while the view serves, so a clip that
// arrives after the window closed is not played. Destroying the view
// releases the back key.

#include <memory>
#include <string>

#include "exercises/VoiceReplayProxy.h"
#include "platform/core/Object.h"
#include "platform/gui/EventListener.h"

class VoiceReplayUI;

namespace engine {
class AudioClip;
}
namespace gui {
class UIObject;
}
namespace ViewCom {
class UI_VoiceReplay;
}

class VoiceReplayView : public ProxyView<VoiceReplayProxy> {
 public:
  explicit VoiceReplayView(VoiceReplayUI* view);   // handlers, the four lists and the back key
  ~VoiceReplayView() override;

  VoiceReplayUI* m_view;                           // the window, which owns this view

  void update() override;                          // the card's utterances on its kind's page
  void destroy() override;                         // the back key released
  /// The view behind a weak handle while it still serves: null once destroy() has run.
  static VoiceReplayView* Live(const core::WeakRef<VoiceReplayView>& view);

  void PlaySound(const std::string& url);          // the child's recording, from the cache
  void PlayModelSound(const std::string& path);    // model audio, from the content store

  // The four lists' item renderers (row index, the row)
  void itemWordsRenderer(int index, gui::UIObject& item);
  void itemPhrasesRenderer(int index, gui::UIObject& item);
  void itemScenesRenderer(int index, gui::UIObject& item);
  void itemTranslationRenderer(int index, gui::UIObject& item);

  // Button handlers
  void onReplayBtnClick(gui::EventContext& context);        // the row's recording
  void onSourceVoiceBtnClick(gui::EventContext& context);   // the row's model audio
  void onWordReplayBtnClick(gui::EventContext&);            // the card's word audio
  void onPhraseReplayBtnClick(gui::EventContext&);          // the card's phrase audio
  void onCloseBtnClick(gui::EventContext&);                 // close with destruction
  void OnBackKeyBorad();                                    // the back key: as the close button

 private:
  ViewCom::UI_VoiceReplay* content() const;
  core::WeakRef<VoiceReplayView> Self() const { return core::WeakRef<VoiceReplayView>(this); }
  const IseData* EntryOf(const gui::EventContext& context);   // the pressed row's utterance, or null
  void Close();

  bool m_destroyed = false;
};
