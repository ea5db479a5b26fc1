/*
 * Lists the utterances stored for the model's card and plays them, or the model audio, on a click.
 * update chooses page and list by the card's kind, reads the stored entries into the model and
 * sets the row count; the list then calls the renderer bound to it, which reads the same entries
 * by index. Row buttons carry that index, so a click finds its entry through EntryOf and hands its
 * path to a loader. List and loader callbacks go through Live, so they do nothing once the view is
 * destroyed.
 */
#include "exercises/VoiceReplayView.h"

#include <any>
#include <cstddef>
#include <utility>

#include "content/MapNodeContent.h"
#include "content/loader/ResourcesLoadManager.h"
#include "exercises/VoiceReplayUI.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/sound/SoundService.h"
#include "platform/core/Format.h"
#include "platform/engine/AudioClip.h"
#include "platform/gui/UIList.h"
#include "ui/ViewCom/UI_VoiceReplay.h"
#include "ui/ViewCom/UI_dclymc.h"
#include "ui/ViewCom/UI_dclymc2.h"
#include "ui/ViewCom/UI_dclymc3.h"
#include "ui/ViewCom/UI_dclymc4.h"

namespace {

using Renderer = void (VoiceReplayView::*)(int, gui::UIObject&);
using Click = void (VoiceReplayView::*)(gui::EventContext&);

void onClick(gui::UIObject* button, VoiceReplayView* view, Click handler) {
  if (button) button->onClick().add(gui::EventHandler::bind(view, handler));
}

/// A row's button: it carries the row's index, and a recycled row drops the handler of its former use.
void bindRowButton(gui::UIObject* button, int index, VoiceReplayView* view, Click handler) {
  if (!button) return;
  // The index must be stored as a plain int: rowOf casts to exactly that type, and a size_t here
  // would read back as -1.
  button->setData(index);
  // This removes all click handlers on the button, so a handler added elsewhere would not survive
  // the next rendering.
  button->onClick().clear();
  button->onClick().add(gui::EventHandler::bind(view, handler));
}

void setText(gui::UIText* field, const std::string& text) {
  if (field) field->setText(text);
}

/// The row index a button carries; -1 when it carries none.
int rowOf(const gui::EventContext& context) {
  // The pointer form of any_cast gives null for an empty or different value, where the reference
  // form would throw.
  const int* index = context.sender ? std::any_cast<int>(&context.sender->data()) : nullptr;
  return index ? *index : -1;
}

/// What the card teaches, when it is of kind T.
template <class T>
const T* contentOf(const MapNode& card) {
  // Null when the card has no content or its content is of another kind, so a card's type alone
  // does not promise a result.
  return dynamic_cast<const T*>(card.content.get());
}

}  // namespace

VoiceReplayView::VoiceReplayView(VoiceReplayUI* view) : m_view(view) {
  if (ViewCom::UI_VoiceReplay* shown = content()) {
    onClick(shown->CloseBtn, this, &VoiceReplayView::onCloseBtnClick);
    onClick(shown->WordReplayBtn, this, &VoiceReplayView::onWordReplayBtnClick);
    onClick(shown->PhraseReplayBtn, this, &VoiceReplayView::onPhraseReplayBtnClick);
    // Pairs each list with its renderer so that one loop sets them all up. A group missing from
    // the component gives a null list, which the loop skips.
    const std::pair<gui::UIList*, Renderer> lists[] = {
        {shown->WordGroup ? shown->WordGroup->Words : nullptr, &VoiceReplayView::itemWordsRenderer},
        {shown->PhraseGroup ? shown->PhraseGroup->Phrases : nullptr, &VoiceReplayView::itemPhrasesRenderer},
        {shown->SceneGroup ? shown->SceneGroup->Scenes : nullptr, &VoiceReplayView::itemScenesRenderer},
        {shown->TranslationGroup ? shown->TranslationGroup->Words : nullptr,
         &VoiceReplayView::itemTranslationRenderer},
    };
    auto self = Self();
    for (const auto& entry : lists) {
      auto* list = entry.first;
      auto renderer = entry.second;   // a copy to capture: Clang 14 cannot capture structured bindings
      if (!list) continue;
      // A virtual list makes only the rows in view and reuses them while scrolling. A renderer
      // must therefore set everything a row shows, or the text of an earlier entry would remain.
      list->setVirtual();
      list->itemRenderer = [self, renderer](int index, gui::UIObject& item) {
        if (VoiceReplayView* live = Live(self)) (live->*renderer)(index, item);
      };
    }
  }
  // Registered even when the component is missing, so the back key can close an empty window as
  // well.
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &VoiceReplayView::OnBackKeyBorad));
}

VoiceReplayView::~VoiceReplayView() = default;

ViewCom::UI_VoiceReplay* VoiceReplayView::content() const { return m_view ? m_view->UI_VoiceReplay : nullptr; }

// A view can be destroyed in the framework's sense while the object still exists, so a live
// reference is not enough and the flag is tested too.
VoiceReplayView* VoiceReplayView::Live(const core::WeakRef<VoiceReplayView>& view) {
  VoiceReplayView* live = view.get();
  return live && !live->m_destroyed ? live : nullptr;
}

// Without a card or a component nothing is touched, and the window keeps what it shows. The switch
// only picks the page and list and fills the headings; the entries are loaded after it, for kinds
// that have a page.
void VoiceReplayView::update() {
  VoiceReplayModel* data = model();
  auto card = data->CurMapNodeVo.lock();
  ViewCom::UI_VoiceReplay* shown = content();
  if (!card || !shown) return;
  const char* page = nullptr;
  gui::UIList* list = nullptr;
  switch (card->type) {
    case MapNodeType::Word: {
      const auto* word = contentOf<MapNodeContentWord>(*card);
      // Content of the wrong kind blanks the headings, so those of the card shown before do not
      // stay beside this card's rows.
      setText(shown->WordEn, word ? word->data.en : std::string());
      setText(shown->WordCn, word ? word->data.ch : std::string());
      page = "单词";
      list = shown->WordGroup ? shown->WordGroup->Words : nullptr;
      break;
    }
    case MapNodeType::Phrase: {
      const auto* phrase = contentOf<MapNodeContentPhrase>(*card);
      setText(shown->PhraseEn, phrase ? phrase->data.en : std::string());
      setText(shown->PhraseCn, phrase ? phrase->data.ch : std::string());
      page = "短句";
      list = shown->PhraseGroup ? shown->PhraseGroup->Phrases : nullptr;
      break;
    }
    // Both kinds hold courseware content and share one page and one list.
    case MapNodeType::Scene:
    case MapNodeType::RolePlay: {
      const auto* course = contentOf<MapNodeContentCourseware>(*card);
      setText(shown->SceneEn, course ? course->data.en : std::string());
      setText(shown->SceneCn, course ? course->data.ch : std::string());
      page = "情景";
      list = shown->SceneGroup ? shown->SceneGroup->Scenes : nullptr;
      break;
    }
    // This page has no headings to fill; its texts come from the rows alone.
    case MapNodeType::Translation:
      page = "翻译";
      list = shown->TranslationGroup ? shown->TranslationGroup->Words : nullptr;
      break;
    default:
      // No page for this kind: the rows on show keep their own utterances, so they are not swapped for
      // this card's, which no row would show.
      return;
  }
  // The entries must be in place before the row count is set, because the renderers read them from
  // the model. Three stored entries give rows 0 to 2. The store is read again on each refresh,
  // which replaces the vector and ends the life of pointers EntryOf gave out.
  data->iseDatas = VoiceReplayModel::ReadStored(VoiceReplayModel::StoredKey(*card));
  if (list) list->setNumItems(static_cast<int>(data->iseDatas.size()));
  if (shown->c1) shown->c1->setSelectedPage(page);
}

// A second call does nothing, so the back key handler is removed once. The flag is set first, and
// from then on Live turns callbacks away.
void VoiceReplayView::destroy() {
  if (m_destroyed) return;
  m_destroyed = true;
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &VoiceReplayView::OnBackKeyBorad));
}

// ---- rows ---------------------------------------------------------------------------------

void VoiceReplayView::itemWordsRenderer(int index, gui::UIObject& item) {
  auto* row = dynamic_cast<ViewCom::UI_dclymc*>(&item);
  const std::vector<IseData>& list = model()->iseDatas;
  // A row of another component type, or an index past the current entries, is left as it is. The
  // other three renderers keep the same rule.
  if (!row || index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  // The index goes into the label unchanged, so the first row reads "No.0".
  setText(row->NumTxt, core::format("No.{0}", index));
  setText(row->ScoreTxt, core::format("{0}", list[index].Score));
  bindRowButton(row->ReplayBtn, index, this, &VoiceReplayView::onReplayBtnClick);
}

void VoiceReplayView::itemPhrasesRenderer(int index, gui::UIObject& item) {
  auto* row = dynamic_cast<ViewCom::UI_dclymc2*>(&item);
  const std::vector<IseData>& list = model()->iseDatas;
  if (!row || index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  // These rows are told apart by the text that was read, not by a number.
  setText(row->PhraseTxt, list[index].RefTxt);
  setText(row->ScoreTxt, core::format("{0}", list[index].Score));
  bindRowButton(row->ReplayBtn, index, this, &VoiceReplayView::onReplayBtnClick);
}

void VoiceReplayView::itemScenesRenderer(int index, gui::UIObject& item) {
  auto* row = dynamic_cast<ViewCom::UI_dclymc3*>(&item);
  const std::vector<IseData>& list = model()->iseDatas;
  if (!row || index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  setText(row->SceneEn, list[index].RefTxt);
  setText(row->ScoreTxt, core::format("{0}", list[index].Score));
  // Both buttons carry the same index and differ only in their handler: one plays the entry's Url,
  // the other its SourceUrl.
  bindRowButton(row->ReplayBtn, index, this, &VoiceReplayView::onReplayBtnClick);
  bindRowButton(row->SourceVoiceBtn, index, this, &VoiceReplayView::onSourceVoiceBtnClick);
}

void VoiceReplayView::itemTranslationRenderer(int index, gui::UIObject& item) {
  auto* row = dynamic_cast<ViewCom::UI_dclymc4*>(&item);
  const std::vector<IseData>& list = model()->iseDatas;
  if (!row || index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  // Numbered like the word rows, but with the second button of the scene rows.
  setText(row->NumTxt, core::format("No.{0}", index));
  setText(row->ScoreTxt, core::format("{0}", list[index].Score));
  bindRowButton(row->ReplayBtn, index, this, &VoiceReplayView::onReplayBtnClick);
  bindRowButton(row->SourceVoiceBtn, index, this, &VoiceReplayView::onSourceVoiceBtnClick);
}

// ---- buttons ------------------------------------------------------------------------------

const IseData* VoiceReplayView::EntryOf(const gui::EventContext& context) {
  const int index = rowOf(context);
  const std::vector<IseData>& list = model()->iseDatas;
  // The index is checked against the entries held now, because the list may have become shorter
  // since the row was drawn: index 4 with three entries gives null. The pointer is into the
  // model's vector, so use it at once and do not keep it.
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[index] : nullptr;
}

void VoiceReplayView::onReplayBtnClick(gui::EventContext& context) {
  if (const IseData* entry = EntryOf(context)) PlaySound(entry->Url);
}

void VoiceReplayView::onSourceVoiceBtnClick(gui::EventContext& context) {
  if (const IseData* entry = EntryOf(context)) PlayModelSound(entry->SourceUrl);
}

// Plays the audio of the card's own content, so it works without any stored utterance. The locked
// card stays in a local because the content pointer is only good while the card lives.
void VoiceReplayView::onWordReplayBtnClick(gui::EventContext&) {
  auto card = model()->CurMapNodeVo.lock();
  if (const auto* word = card ? contentOf<MapNodeContentWord>(*card) : nullptr) PlayModelSound(word->data.audio);
}

void VoiceReplayView::onPhraseReplayBtnClick(gui::EventContext&) {
  auto card = model()->CurMapNodeVo.lock();
  if (const auto* phrase = card ? contentOf<MapNodeContentPhrase>(*card) : nullptr)
    PlayModelSound(phrase->data.audio);
}

void VoiceReplayView::onCloseBtnClick(gui::EventContext&) { Close(); }

void VoiceReplayView::OnBackKeyBorad() { Close(); }

// The close button and the back key both end here, so they close the window in the same way.
void VoiceReplayView::Close() { ModulesManager::instence().close<VoiceReplayUI>(true); }

// ---- sounds -------------------------------------------------------------------------------

void VoiceReplayView::PlaySound(const std::string& url) {
  if (url.empty()) return;   // nothing was recorded
  // The loader refuses a stored path that leads out of the cache (logged): it plays as a missing file.
  auto self = Self();
  // Stored recordings go through the PCM loader, while model audio takes LoadAudio; the two paths
  // are not interchangeable.
  Vesk::Loader::ResourcesLoadManager::Instance().LoadPCMGenerateByIFLYTEK(
      url, true, [self](std::shared_ptr<engine::AudioClip> clip) {
        // Loading may finish after the window has closed, and then nothing is played. A null clip
        // is passed over in silence.
        if (clip && Live(self)) SoundService::Instance().play(std::move(clip));
      });
}

void VoiceReplayView::PlayModelSound(const std::string& path) {
  if (path.empty()) return;   // the line has no model audio
  auto self = Self();
  Vesk::Loader::ResourcesLoadManager::Instance().LoadAudio(
      path, true, [self](std::shared_ptr<engine::AudioClip> clip) {
        // The same two conditions as for a recording: a clip was loaded, and the view is still in
        // use.
        if (clip && Live(self)) SoundService::Instance().play(std::move(clip));
      });
}
