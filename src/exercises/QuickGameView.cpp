/*
 * Runs the magic-card HUD's speaking flows and its replay lists. Speakable events start and stop a
 * recording for a word or phrase; a triggered phrase game is answered through the microphone
 * button, in some games after a model sound. Either way a coroutine awaits the score, the attempt
 * goes into the shared model and SPEAKED reports it; a refresh then lets update size the lists and
 * the renderers fill the rows. Answers, clips and timers can arrive late, so those that need the
 * view reach it through Self and Live.
 */
#include "exercises/QuickGameView.h"

#include <utility>

#include "content/loader/ResourcesLoadManager.h"
#include "exercises/QuickGameCmd.h"
#include "exercises/QuickGameUI.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "framework/device/ScreenService.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/sound/SoundService.h"
#include "framework/startup/StartupUI.h"
#include "framework/tasks/SimpleTask.h"
#include "hud/top/BigTitleTip.h"
#include "hud/top/TopCmd.h"
#include "missions/GameType.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Routine.h"
#include "platform/gui/UIList.h"
#include "server/scan/ScanCodeCmd.h"
#include "server/scan/ScanCodeUI.h"
#include "speech/BaiDuVoiceMgr.h"
#include "ui/ViewCom/UI_QuickGame.h"
#include "ui/ViewCom/UI_dclymc.h"
#include "ui/ViewCom/UI_dclymc2.h"
#include "world/LoadingPanelShowMode.h"
#include "world/SceneMgr.h"
#include "world/SceneName.h"
#include "world/dialogue/DialogueInsMgr.h"
#include "world/map/MapUI.h"

namespace {

constexpr const char* kTalk = "talk";

// Accepts null, so callers can pass a controller of a component that may be absent without testing
// it first.
void selectIndex(gui::Controller* controller, int index) {
  if (controller) controller->setSelectedIndex(index);
}

void raise(const char* name, ObjectArray args) { EventMgr::Instance().TriggerEvent(name, args); }

gui::Controller* recognising(ViewCom::UI_QuickGame* ui) {
  return ui && ui->MicroPhoneBtn ? ui->MicroPhoneBtn->ShiBie : nullptr;
}

// Page 1 of ShiBie marks a phrase answer being scored. A missing controller reads as not busy, so
// the touch handlers then go on.
bool isRecognising(ViewCom::UI_QuickGame* ui) {
  gui::Controller* busy = recognising(ui);
  return busy && busy->selectedIndex() == 1;
}

void onClick(gui::UIObject* button, QuickGameView* view, void (QuickGameView::*handler)(gui::EventContext&)) {
  if (button) button->onClick().add(gui::EventHandler::bind(view, handler));
}

/// The row index a replay button carries; -1 when it carries none.
int rowOf(const gui::EventContext& context) {
  // The pointer form of any_cast gives null when the data is empty or not an int, so a foreign
  // value ends as -1 and the replay handlers turn it away.
  const int* index = context.sender ? std::any_cast<int>(&context.sender->data()) : nullptr;
  return index ? *index : -1;
}

// The coroutines take their arguments by value because the frame outlives the caller. After each
// wait the view is looked up again, since the window may have been destroyed meanwhile.
engine::Routine SpeechStarted(core::WeakRef<QuickGameView> self, std::shared_ptr<core::Pending<bool>> started) {
  co_await started;
  if (QuickGameView::Live(self)) DialogueInsMgr::Instance().EnableSpeech();
}

// isWord is fixed when the recording stops: a further speakable event can replace CurWordData and
// CurPhraseData while the score is awaited, so the kind can't be read from them afterwards.
engine::Routine AwaitWord(core::WeakRef<QuickGameView> self, std::shared_ptr<core::Pending<IseResponse>> pending,
                          bool isWord) {
  IseResponse answer = co_await pending;
  if (QuickGameView* view = QuickGameView::Live(self)) view->OnWordAnswer(answer, isWord);
}

engine::Routine AwaitPhrase(core::WeakRef<QuickGameView> self, std::shared_ptr<core::Pending<IseResponse>> pending) {
  IseResponse answer = co_await pending;
  if (QuickGameView* view = QuickGameView::Live(self)) view->OnPhraseAnswer(answer);
}

}  // namespace

QuickGameView::QuickGameView(QuickGameUI* view) : m_view(view) {
  if (ViewCom::UI_QuickGame* shown = content()) {
    onClick(shown->Close, this, &QuickGameView::onCloseClick);
    onClick(shown->ScanBtn, this, &QuickGameView::onScanBtnClick);
    onClick(shown->PlaybackBtn, this, &QuickGameView::onPlaybackBtnClick);
    onClick(shown->CloseBtn, this, &QuickGameView::onCloseBtnClick);
    onClick(shown->ChangeBtn, this, &QuickGameView::onChangeBtnClick);
    if (shown->MicroPhoneBtn) {
      shown->MicroPhoneBtn->onTouchBegin().add(
          gui::EventHandler::bind(this, &QuickGameView::onMicroPhoneBtnTouchBegin));
      shown->MicroPhoneBtn->onTouchEnd().add(gui::EventHandler::bind(this, &QuickGameView::onMicroPhoneBtnTouchEnd));
    }
    // The lists keep these renderers, so they capture a weak handle instead of this; a row drawn
    // after destroy finds no live view and stays as it is.
    auto self = Self();
    if (gui::UIList* words = shown->WordGroup ? shown->WordGroup->Words : nullptr) {
      words->setVirtual();
      words->itemRenderer = [self](int index, gui::UIObject& item) {
        if (QuickGameView* live = Live(self)) live->RenderWord(index, item);
      };
    }
    if (gui::UIList* phrases = shown->PhraseGroup ? shown->PhraseGroup->Phrases : nullptr) {
      phrases->setVirtual();
      phrases->itemRenderer = [self](int index, gui::UIObject& item) {
        if (QuickGameView* live = Live(self)) live->RenderPhrase(index, item);
      };
    }
  }
  // The events and the back key are hooked even without a component, and destroy takes both off in
  // either case.
  Listen(true);
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &QuickGameView::onBack));
}

QuickGameView::~QuickGameView() = default;

// Read through the window on every call because Init can dispose the component and put another in
// its place; a pointer kept from the constructor would then dangle.
ViewCom::UI_QuickGame* QuickGameView::content() const { return m_view ? m_view->UI_QuickGame : nullptr; }

bool QuickGameView::ServesOpenWindow() const { return !m_destroyed && m_view && m_view->isOpen(); }

// A weak handle can still resolve after destroy() while the object itself exists, so the flag is
// tested too. Late callbacks thus treat a destroyed view like a deleted one.
QuickGameView* QuickGameView::Live(const core::WeakRef<QuickGameView>& view) {
  QuickGameView* live = view.get();
  return live && !live->m_destroyed ? live : nullptr;
}

// One table serves both adding and removing, so a listener added here is also taken off by
// destroy. The removal binds the same object and member again in order to match the earlier
// registration.
void QuickGameView::Listen(bool add) {
  using Member = void (QuickGameView::*)(const ObjectArray&);
  const std::pair<const char*, Member> listeners[] = {
      {EventDefine::SPEAKABLE_TRIGGER, &QuickGameView::OnSpeakable},
      {EventDefine::TRIGGER_GAME, &QuickGameView::onTriggerGame},
  };
  EventMgr& bus = EventMgr::Instance();
  for (const auto& [name, member] : listeners) {
    auto listener = EventMgr::Listener::bind(this, member);
    if (add)
      bus.AddEventListener(name, listener, EventSource::UI);
    else
      bus.RemoveEventListener(name, listener);
  }
}

void QuickGameView::update() {
  ViewCom::UI_QuickGame* shown = content();
  if (!shown) return;
  QuickGameModel* data = model();
  // The lists are virtual: setting the count makes them ask the renderers for rows, so the model
  // must already hold the new attempt when update runs.
  if (shown->WordGroup && shown->WordGroup->Words)
    shown->WordGroup->Words->setNumItems(static_cast<int>(data->iseWordDatas.size()));
  if (shown->PhraseGroup && shown->PhraseGroup->Phrases)
    shown->PhraseGroup->Phrases->setNumItems(static_cast<int>(data->isePhraseDatas.size()));
}

void QuickGameView::destroy() {
  if (m_destroyed) return;
  // Set before anything is taken down, so that a callback arriving during the teardown already
  // gets null from Live, and a second destroy() returns at once.
  m_destroyed = true;
  Listen(false);
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &QuickGameView::onBack));
  // The window's timer dies with it: a speaker still talking would otherwise talk for good.
  if (m_talking) EndTalk();
  ::Timer::Cancel(m_talkTimer);
  DialogueInsMgr::Instance().Hide();
}

// ---- the head tip -----------------------------------------------------------------------

void QuickGameView::SetCardTips(const std::string& en, const std::string& cn, glm::vec2 point, bool wordStyle) {
  if (ViewCom::UI_QuickGame* shown = content()) ShowBigTitleTip(*shown, en, cn, point.x, wordStyle);
}

// ---- a word (or phrase) held on a monster ------------------------------------------------

void QuickGameView::OnSpeakable(const ObjectArray& args) {
  // The bool of the payload is not read: the press and the release of a monster alternate.
  CurWordData = EventArg<ContentRef<WordData>>(args, 1).value_or(ContentRef<WordData>());
  // The same payload slot is read once as a word and once as a phrase. The read that finds nothing
  // clears its field, so no target of an earlier event is left beside the new one.
  CurPhraseData = EventArg<ContentRef<PhraseData>>(args, 1).value_or(ContentRef<PhraseData>());
  auto word = CurWordData.lock();
  auto phrase = CurPhraseData.lock();
  if (!word && !phrase) return;
  // The stopped recording is still being scored: a stop now would end nothing.
  if (m_awaitingWord) return;
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  // The first event starts a recording and returns; the next one finds the flag set and goes on to
  // stop it. The flag stays set until the answer arrives or the test branch clears it.
  if (!IsStartSpeech) {
    hub.StartSpeechNew(word ? ISEType::word : ISEType::sentence, word ? word->en : phrase->en, true);
    IsStartSpeech = true;
    return;
  }
  if (StartupUI::IsTest) {
    // Nothing was recorded: the switch's flag is the score, a second later.
    IsStartSpeech = false;
    RaiseLater(StartupUI::WinOrLose ? 100.0f : 0.0f);
    return;
  }
  m_awaitingWord = true;
  Tools::SimpleTask(AwaitWord(Self(), hub.StopSpeechNew(), word != nullptr));
}

void QuickGameView::OnWordAnswer(const IseResponse& answer, bool isWord) {
  // Both flags are cleared before SPEAKED goes out, so a speakable event raised by a listener can
  // begin a new recording.
  m_awaitingWord = false;
  IsStartSpeech = false;
  QuickGameModel* data = model();
  if (isWord) {
    auto word = CurWordData.lock();
    core::Log::debug(core::format("SPEAKED Word score:{0}  en:{1}", answer.Score, word ? word->en : std::string()));
    // Listeners run inside raise and may close the window, which destroys this view. The handle is
    // therefore taken beforehand and tested before any further use of a member; the attempt is not
    // stored if the view is gone.
    auto self = Self();
    raise(EventDefine::SPEAKED, {answer.Score});
    if (!Live(self)) return;   // the report ended the game and the mode with it
    data->AddIseWordData(answer.Result, answer.Score, answer.ResultTxt, answer.GetUrl(), "");
  } else {
    auto phrase = CurPhraseData.lock();
    core::Log::debug(core::format("SPEAKED Phrase score:{0}  en:{1}  {2}", answer.Score,
                                  phrase ? phrase->en : std::string(), answer.ResultTxt));
    ShortSentenceCardCmd::inst().SetRefAnswer(answer.ResultTxt);
    auto self = Self();
    raise(EventDefine::SPEAKED, {answer.Score});
    if (!Live(self)) return;
    data->AddIsePhraseData(answer.Result, answer.Score, answer.ResultTxt, answer.GetUrl(), "");
    ShortSentenceCardCmd::inst().SetNormal();
  }
  refresh();
}

// ---- a phrase turn --------------------------------------------------------------------------

void QuickGameView::onTriggerGame(const ObjectArray& args) {
  auto game = EventArg<GameType>(args, 0);
  if (!game) return;
  CurPhraseData = EventArg<ContentRef<PhraseData>>(args, 1).value_or(ContentRef<PhraseData>());
  m_speaker = EventArg<core::WeakRef<engine::Animator>>(args, 2).value_or(core::WeakRef<engine::Animator>());
  auto phrase = CurPhraseData.lock();
  // A direct read opens the LuYin page at once. A follow read loads the phrase's model sound
  // first, and OnModelSound brings the page up to date when the sound is over or missing.
  if (*game == GameType::PhraseDirectRead) selectIndex(content() ? content()->LuYin : nullptr, 1);
  if (*game == GameType::PhraseFollowRead && phrase) {
    auto self = Self();
    Vesk::Loader::ResourcesLoadManager::Instance().LoadAudio(
        phrase->audio, false, [self](std::shared_ptr<engine::AudioClip> clip) {
          if (QuickGameView* view = Live(self)) view->OnModelSound(std::move(clip));
        });
  }
  if (phrase) {
    engine::Animator* speaker = m_speaker.get();
    // A speaker that is gone puts the bubble above the world's origin, so the phrase is still
    // shown.
    const glm::vec3 at = speaker ? speaker->transform().position() : glm::vec3(0.0f);
    DialogueInsMgr::Instance().Show(at + glm::vec3(0.0f, kBubbleHeight, 0.0f), phrase->ch, phrase->en);
  }
  refresh();
}

void QuickGameView::OnModelSound(std::shared_ptr<engine::AudioClip> clip) {
  if (!clip) {
    // Without its model sound the turn must still be offered, or the child could never answer.
    UpdateType();
    return;
  }
  if (engine::Animator* speaker = m_speaker.get()) speaker->setBool(kTalk, true);
  // Tells destroy that the talk animation is still running and has to be ended there, because the
  // timer that would end it is cancelled.
  m_talking = true;
  const float length = static_cast<float>(clip->length());
  SoundService::Instance().play(std::move(clip));
  ::Timer::Cancel(m_talkTimer);
  auto self = Self();
  // The talk lasts as long as the clip, after which UpdateType offers the turn. The timer belongs
  // to the component, and an earlier one is cancelled above so that it can't cut a newer clip's
  // talk short.
  m_talkTimer = ::Timer::Register(
      length,
      [self] {
        QuickGameView* view = Live(self);
        if (!view) return;
        view->EndTalk();
        view->UpdateType();
      },
      content());
}

// The flag is cleared even when the speaker no longer exists, so destroy has nothing left to end.
void QuickGameView::EndTalk() {
  m_talking = false;
  if (engine::Animator* speaker = m_speaker.get()) speaker->setBool(kTalk, false);
}

// ---- the microphone ---------------------------------------------------------------------------

void QuickGameView::onMicroPhoneBtnTouchBegin(gui::EventContext&) {
  ViewCom::UI_QuickGame* shown = content();
  auto phrase = CurPhraseData.lock();
  if (isRecognising(shown) || !phrase) return;
  // Set before the recording is started: in test mode the start returns null and the handler
  // leaves early, but the release must still count as the end of a press.
  m_pressed = true;
  auto started = BaiDuVoiceMgr::Instance().StartSpeechNew(ISEType::sentence, phrase->en, true);
  if (!started) return;   // the developer test mode records nothing
  Tools::SimpleTask(SpeechStarted(Self(), std::move(started)));
}

void QuickGameView::onMicroPhoneBtnTouchEnd(gui::EventContext&) {
  ViewCom::UI_QuickGame* shown = content();
  if (isRecognising(shown)) return;
  // A release ends the press it belongs to; one without a counted press has nothing to stop.
  if (!std::exchange(m_pressed, false)) return;
  // Marks the microphone busy until the answer sets the page back to 0; presses and releases in
  // between are ignored by the test at the top of both handlers.
  selectIndex(recognising(shown), 1);
  if (StartupUI::IsTest) {
    m_score = StartupUI::WinOrLose ? 100.0f : 0.0f;
    // The report is raised directly here, so a listener may destroy the view before the two pages
    // are reset.
    auto self = Self();
    raise(EventDefine::SPEAKED, {m_score});
    if (!Live(self)) return;
    selectIndex(recognising(shown), 0);
    selectIndex(shown->LuYin, 0);
    return;
  }
  Tools::SimpleTask(AwaitPhrase(Self(), BaiDuVoiceMgr::Instance().StopSpeechNew()));
}

// The caller has already checked that the view is alive. The phrase may have been replaced or
// unloaded during the scoring; without one, the bubble's text and the stored source are empty.
void QuickGameView::OnPhraseAnswer(const IseResponse& answer) {
  ViewCom::UI_QuickGame* shown = content();
  auto phrase = CurPhraseData.lock();
  core::Log::error(answer.ResultTxt);
  DialogueInsMgr::Instance().ReplaceEn(answer.ResultTxt, phrase ? phrase->ch : std::string());
  m_score = answer.Score;
  TopCmd::inst().ShowScoreResult(m_score, glm::vec3(0.0f));   // no world point: the HUD's fixed place
  const std::string recording = answer.GetUrl();
  model()->AddIsePhraseData(answer.Result, answer.Score, answer.ResultTxt, recording,
                            phrase ? phrase->audio : std::string());
  selectIndex(recognising(shown), 0);
  selectIndex(shown ? shown->LuYin : nullptr, 0);
  core::Log::debug(core::format("{0}  {1}  {2}", core::toText(answer.Result), recording, m_score));
  // The report comes from a timer and not from within this call, so the refresh below still runs
  // on a live view, unlike in OnWordAnswer, which has to check after raising.
  RaiseLater(m_score);
  refresh();
}

// The lambda holds the score alone and needs no view. Its timer is tied to the component, so the
// report is dropped when the window goes first.
void QuickGameView::RaiseLater(float score) {
  ::Timer::Register(kReportDelay, [score] { raise(EventDefine::SPEAKED, {score}); }, content());
}

// ---- the switch, the replay page, the scanner, leaving ----------------------------------------

void QuickGameView::onChangeBtnClick(gui::EventContext&) {
  ViewCom::UI_QuickGame* shown = content();
  gui::Controller* mode = shown && shown->ChangeBtn ? shown->ChangeBtn->c1 : nullptr;
  // The switch is a plain component: a click turns it over, then the HUD follows it.
  if (mode) mode->setSelectedIndex(mode->selectedIndex() == 0 ? 1 : 0);
  // The pages and the bubble are switched before the event goes out, so listeners of MC_WORD_MODE
  // find the HUD already in its new state.
  const bool wordMode = UpdateType();
  raise(EventDefine::MC_WORD_MODE, {wordMode});
}

// Makes the HUD follow the switch: index 0 is word mode (LuYin page 0, bubble hidden, true), index
// 1 phrase mode (page 1, bubble shown, false).
bool QuickGameView::UpdateType() {
  ViewCom::UI_QuickGame* shown = content();
  gui::Controller* mode = shown && shown->ChangeBtn ? shown->ChangeBtn->c1 : nullptr;
  // -1 stands for a missing switch and matches neither branch, so nothing changes and the result
  // is false. An index of 0 or 1 also proves that shown is not null, which the branches rely on.
  const int index = mode ? mode->selectedIndex() : -1;
  if (index == 0) {
    selectIndex(shown->LuYin, 0);
    DialogueInsMgr::Instance().SetVisible(false);
    return true;
  }
  if (index == 1) {
    selectIndex(shown->LuYin, 1);
    DialogueInsMgr::Instance().SetVisible(true);
  }
  return false;
}

void QuickGameView::onPlaybackBtnClick(gui::EventContext&) {
  DialogueInsMgr::Instance().SetVisible(false);
  ViewCom::UI_QuickGame* shown = content();
  if (!shown || !shown->c1) return;
  const MapNodeType type = model()->NodeType;
  // A type other than Word or Phrase opens the page 默认, so a page is selected in every case.
  shown->c1->setSelectedPage(type == MapNodeType::Word ? "单词" : type == MapNodeType::Phrase ? "短句" : "默认");
}

void QuickGameView::onCloseBtnClick(gui::EventContext&) { DialogueInsMgr::Instance().SetVisible(true); }

void QuickGameView::onScanBtnClick(gui::EventContext&) {
  // The type is set before the window opens, so it is in place when ScanCodeUI is shown.
  ScanCodeCmd::inst().SetType(0);
  ModulesManager::instence().open<ScanCodeUI>();
}

void QuickGameView::onCloseClick(gui::EventContext&) { Leave(); }

void QuickGameView::onBack() { Leave(); }

void QuickGameView::Leave() {
  // Once turned, the window is gone: what follows reads no member.
  ScreenService::Instance().SetScreenOrientation(engine::ScreenOrientation::Portrait, [] {
    SceneMgr::Instance().SwitchScene(SceneName::Login, LoadingPanelShowMode::BeginWithEnd);
    ModulesManager& modules = ModulesManager::instence();
    modules.close<QuickGameUI>(true);
    modules.open<MapUI>();
  });
}

// ---- the replay lists ---------------------------------------------------------------------------

void QuickGameView::RenderWord(int index, gui::UIObject& item) {
  auto* row = dynamic_cast<ViewCom::UI_dclymc*>(&item);
  const std::vector<IseData>& list = model()->iseWordDatas;
  // The row count was set at the last update, so the index is checked against the list as it is
  // now before an entry is read.
  if (!row || index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  if (row->NumTxt) row->NumTxt->setText(core::format("No.{0}", index));
  if (row->ScoreTxt) row->ScoreTxt->setText(core::format("{0}", list[index].Score));
  if (row->ReplayBtn) {
    // Virtual rows are reused: a row drawn for entry 2 may later show entry 12. The new index
    // replaces the old one in the button's data, and the clear() keeps handlers from piling up, so
    // that one click gives one replay.
    row->ReplayBtn->setData(index);
    row->ReplayBtn->onClick().clear();
    row->ReplayBtn->onClick().add(gui::EventHandler::bind(this, &QuickGameView::ReplayWord));
  }
}

// Works like RenderWord on the phrase list, with the attempt's text in place of its number.
void QuickGameView::RenderPhrase(int index, gui::UIObject& item) {
  auto* row = dynamic_cast<ViewCom::UI_dclymc2*>(&item);
  const std::vector<IseData>& list = model()->isePhraseDatas;
  if (!row || index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  if (row->ScoreTxt) row->ScoreTxt->setText(core::format("{0}", list[index].Score));
  if (row->PhraseTxt) row->PhraseTxt->setText(list[index].RefTxt);
  if (row->ReplayBtn) {
    row->ReplayBtn->setData(index);
    row->ReplayBtn->onClick().clear();
    row->ReplayBtn->onClick().add(gui::EventHandler::bind(this, &QuickGameView::ReplayPhrase));
  }
}

void QuickGameView::ReplayWord(gui::EventContext& context) {
  const int index = rowOf(context);
  const std::vector<IseData>& list = model()->iseWordDatas;
  // The negative index is ruled out first, because -1 cast to size_t would become a huge number.
  // The upper bound is tested again at the click, as the row may have been drawn earlier.
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) Replay(list[index].Url);
}

void QuickGameView::ReplayPhrase(gui::EventContext& context) {
  const int index = rowOf(context);
  const std::vector<IseData>& list = model()->isePhraseDatas;
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) Replay(list[index].Url);
}

// Plays the word's own sound from the content, not the child's recording, and does nothing when
// the word is no longer loaded.
void QuickGameView::onWordReplayBtnClick(gui::EventContext&) {
  if (auto word = CurWordData.lock()) Replay(word->audio);
}

void QuickGameView::onPhraseReplayBtnClick(gui::EventContext&) {
  if (auto phrase = CurPhraseData.lock()) Replay(phrase->audio);
}

// Shared by the recordings and the content sounds. The clip arrives through a callback, and it is
// dropped when loading gave none or the view was destroyed in the meantime, so no sound starts
// after the HUD has gone.
void QuickGameView::Replay(const std::string& url) {
  if (url.empty()) return;   // nothing was recorded to play
  // The loader refuses a stored path that leads out of the cache (logged): it plays as a missing file.
  auto self = Self();
  Vesk::Loader::ResourcesLoadManager::Instance().LoadPCMGenerateByIFLYTEK(
      url, true, [self](std::shared_ptr<engine::AudioClip> clip) {
        if (clip && Live(self)) SoundService::Instance().play(std::move(clip));
      });
}
