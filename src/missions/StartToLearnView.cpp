/*
 * Shows the grade's cards as a virtual list, unit by unit, and starts the card whose button is
 * tapped. The constructor hooks the list and requests the progress; the reply goes into the model
 * and asks for a redraw, where update rebuilds the rows from the library's nodes and the records.
 * The list then calls itemProvider for a row's component and itemRenderer to fill it, both by
 * position in the model's Cards. A start button carries that position back to its handler, which
 * passes the card's data to the commands, closes the list and opens the exercise window.
 */
#include "missions/StartToLearnView.h"

#include <algorithm>
#include <any>
#include <cstdio>
#include <memory>
#include <string>

#include "content/ConstInfo.h"
#include "content/CoursewareData.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNodeContent.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "exercises/QAndACardCmd.h"
#include "exercises/QAndACardUI.h"
#include "exercises/SceneCardCmd.h"
#include "exercises/SceneCardUI.h"
#include "exercises/SentenceFollowReadCmd.h"
#include "exercises/SentenceFollowReadUI.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "exercises/WordFollowReadCmd.h"
#include "exercises/WordFollowReadUI.h"
#include "framework/device/ScreenService.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "hud/popups/AlertView.h"
#include "hud/top/TopCmd.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartToLearnCmd.h"
#include "missions/StartToLearnUI.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/gui/Controller.h"
#include "server/api/AppConfig.h"
#include "server/api/NetDefine.h"
#include "server/api/catalogue/GetCourseProgressRequest.h"
#include "server/api/catalogue/UpdateCourseProgressRequest.h"
#include "ui/ViewCom/UI_DanCiKa.h"
#include "ui/ViewCom/UI_DuanJuKa.h"
#include "ui/ViewCom/UI_QingJingKa.h"
#include "ui/ViewCom/UI_Uniyt.h"
#include "ui/ViewCom/UI_WenDaKa.h"
#include "world/SceneMgr.h"
#include "world/map/MapCmd.h"
#include "world/overlays/Parachute.h"
#include "world/overlays/Railing.h"
#include "world/overlays/ShootMonster.h"

using namespace Vesk::API;

namespace {

// Used for a word without an icon and for the picture of every scene row.
constexpr const char* kNoPicture = "ui://xgmqmycdukwe2cl";

// Read from the window on each call and not stored, so a content replaced by StartToLearnUI::Init
// is the one found.
ViewCom::UI_LearnAndStartNew* contentOf(StartToLearnUI* window) { return window ? window->UI_StartToLearn : nullptr; }

gui::UIList* coursesOf(StartToLearnUI* window) {
  ViewCom::UI_LearnAndStartNew* ui = contentOf(window);
  return ui ? ui->Courses : nullptr;
}

/// The card's number as the rows show it: at least three digits.
std::string paddedIndex(int index) {
  // Sixteen bytes hold any 32-bit int: at most 11 characters with the sign, plus the terminator. 7
  // becomes "007", while 1234 stays "1234".
  char text[16];
  std::snprintf(text, sizeof text, "%03d", index);
  return text;
}

/// A record inside the card's content, alive for as long as the card is; absent for another content kind.
template <class Content, class Record>
ContentRef<Record> contentData(const std::shared_ptr<MapNode>& node, Record Content::*field) {
  // The node must not be null here, so callers check it first. A node without content gives a null
  // cast and so an absent reference, like a wrong kind.
  auto* content = dynamic_cast<Content*>(node->content.get());
  if (!content) return {};
  // The shared_ptr points at the record but shares the node's ownership, so no copy is made and
  // the reference expires with the node. It relies on the node keeping the same content object.
  return std::shared_ptr<Record>(node, &(content->*field));
}

// This helper and the three after it pass a null target by, so a component that lacks a child
// still gets its other fields filled.
void setText(gui::UIText* field, const std::string& text) {
  if (field) field->setText(text);
}

void setUrl(gui::UILoader* loader, const std::string& url) {
  if (loader) loader->setUrl(url);
}

void setPage(gui::Controller* controller, const char* page) {
  if (controller) controller->setSelectedPage(page);
}

void setStars(gui::Controller* controller, int stars) {
  if (controller) controller->setSelectedIndex(stars);
}

/// The lock, first-unlock and star pages of a card row's small face and open face, by the node's state.
template <class Face, class Panel>
void markState(Face* face, Panel* panel, const MapNode& node, int stars) {
  // The list reuses row objects, so both branches set the same three pages of the small face; a
  // page set in only one of them would keep the look of the card shown there before. A state other
  // than these two changes nothing.
  if (node.state == MapNodeState::Locked) {
    if (face) {
      setPage(face->Suo, "默认");
      setPage(face->DiYiCiJieSuo, "默认");
      setStars(face->Xing, 0);
    }
    if (panel) setStars(panel->Xing, 0);
  } else if (node.state == MapNodeState::Unlocked) {
    if (face) {
      // IsFirst is true for an unlocked card whose record has no stars yet, so the first-unlock
      // page goes away once the card has scored.
      setPage(face->DiYiCiJieSuo, node.IsFirst ? "第一次" : "默认");
      setStars(face->Xing, stars);
      setPage(face->Suo, "隐藏");
    }
    if (panel) setStars(panel->Xing, stars);
  }
}

/// The start button carries the row; a handler of an earlier rendering of this row object goes.
void hookStart(gui::UIButton* start, int index, gui::EventHandler handler) {
  if (!start) return;
  // Must be stored as an int: startedCard casts for exactly that type and treats anything else as
  // no row.
  start->setData(index);
  // A row object is rendered again whenever it is reused for another position; without the clear,
  // handlers from earlier renderings could stay and one tap could start a card several times.
  start->onClick().clear();
  start->onClick().add(std::move(handler));
}

}  // namespace

// ---- creation -------------------------------------------------------------------

StartToLearnView::StartToLearnView(StartToLearnUI* view) : m_view(view) {
  if (ViewCom::UI_LearnAndStartNew* ui = contentOf(m_view)) {
    core::WeakRef<StartToLearnView> self(this);
    if (gui::UIList* courses = ui->Courses) {
      courses->setVirtual();
      // The callbacks hold the view weakly, since the list could outlive it; a call that comes
      // later leaves the item as it is.
      courses->itemRenderer = [self](int index, gui::UIObject& item) {
        if (StartToLearnView* live = self.get()) live->itemRenderer(index, item);
      };
      // The list needs a component address in any case, so without a view it gets the header's.
      courses->itemProvider = [self](int index) {
        StartToLearnView* live = self.get();
        return live ? live->itemProvider(index) : std::string(ViewCom::UI_Uniyt::URL);
      };
      courses->onClickItem().add(gui::EventHandler::bind(this, &StartToLearnView::onCoursesClickItem));
      courses->onTouchMove().add(gui::EventHandler::bind(this, &StartToLearnView::onCoursesTouchMove));
      courses->setOpaque(false);
    }
    // Taps on the list's screen end there, whatever lies below it.
    ui->setOpaque(true);
    ui->onClick().add(gui::EventHandler::bind(this, &StartToLearnView::onUI_StartToLearnClick));
  }
  // Sent even when there is no content to show; the records then still reach the model.
  UpdateCourseData();
}

void StartToLearnView::update() { InitSortCards(); }

// ---- progress -----------------------------------------------------------------

void StartToLearnView::UpdateCourseData() {
  // Read once and captured by the reply handler, so an unlock that follows goes to the grade that
  // was asked for, even if the current grade has changed meanwhile.
  const int grade = MapCmd::inst().GetGradeID();
  auto request = std::make_shared<GetCourseProgressRequest>(grade);
  core::WeakRef<StartToLearnView> self(this);
  request->OnConnectSuccessed.add(core::Handler<const GetCourseProgressResponse&>(
      [self, grade](const GetCourseProgressResponse& reply) {
        // The connection can succeed while the server refuses the request. The records already in
        // the model then stay as they are.
        if (!reply.isSuccessed()) {
          AlertView::Show(core::format("获取课程进度失败 {0}", reply.code));
          core::Log::error(core::format("[ConnectFailed] GetCourseProgress code {0} msg {1}", reply.code, reply.msg));
          return;
        }
        StartToLearnView* view = self.get();
        if (!view) return;
        view->model()->courseProgressVos = reply.data;
        // No record means that no card of the grade is open yet. The first one is unlocked and the
        // progress requested again, so the redraw waits for a reply that holds records.
        if (reply.data.empty()) {
          view->UnlockFirstCard(grade);
          return;
        }
        view->refresh();
      }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([](int code, const std::string& msg) {
    AlertView::Show(NetDefine::FailureText(code, "获取课程进度失败 {0}"));
    core::Log::error(core::format("[ConnectFailed] GetCourseProgress code {0} msg {1}", code, msg));
  }));
  // Connected last, so both handlers are in place before an answer can arrive.
  request->Connect();
}

void StartToLearnView::UnlockFirstCard(int grade) {
  // The 1 is the card number, which InitSortCards gives to the first node.
  auto unlock = std::make_shared<UpdateCourseProgressRequest>(grade, 1);
  core::WeakRef<StartToLearnView> self(this);
  unlock->OnConnectSuccessed.add(core::Handler<const UpdateCourseScoreResponse&>(
      [self, grade](const UpdateCourseScoreResponse& answer) {
        if (!answer.isSuccessed()) {
          AlertView::Show(core::format("更新课程进度失败 {0}", answer.code));
          core::Log::error(core::format("[ConnectFailed] UpdateCourseProgress code {0} msg {1}", answer.code, answer.msg));
          return;
        }
        // The progress is read again from the server and no record is made up locally, so the
        // model holds only what the server returned.
        if (StartToLearnView* live = self.get()) live->UpdateCourseData();
        core::Log::info(core::format("Unlock grade: {0},card: {1}", grade, 1));
      }));
  unlock->OnConnectFailed.add(core::Handler<int, const std::string&>([](int code, const std::string& msg) {
    AlertView::Show(NetDefine::FailureText(code, "更新课程进度失败 {0}"));
    core::Log::error(core::format("[ConnectFailed] UpdateCourseProgress code {0} msg {1}", code, msg));
  }));
  unlock->Connect();
}

// ---- rows -----------------------------------------------------------------------

void StartToLearnView::InitSortCards() {
  StartToLearnModel* m = model();
  // A reference into the model: it stays valid below because ClearCards touches the rows and
  // headers, not the records.
  const std::vector<CourseProgressVo>& records = m->courseProgressVos;
  m->ClearCards();
  int last = -1;
  const std::vector<MapNode*> nodes = KnowledgeLibrary::MapNodeArr();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    MapNode& card = *nodes[i];
    // A header goes in wherever the unit changes, so the nodes have to come grouped by unit. Units
    // 1, 1, 2 give the rows header 1, card, card, header 2, card; a unit split in two would get
    // two headers.
    if (i == 0 || card.unit != nodes[i - 1]->unit) m->AddUnitHeader(card.unit);
    // Record i belongs to the i-th node: the list reads the records in order,
    // not by the card number they carry.
    if (i < records.size()) {
      // The pointers lead to the library's own nodes, so state, score and number written here are
      // seen by everything else that uses those nodes.
      card.state = MapNodeState::Unlocked;
      card.score = records[i].total_star;
      card.IsFirst = card.score == 0;
      // Later hits overwrite earlier ones, so this ends as the position of the last unlocked card
      // without stars. It counts nodes, not list rows.
      if (card.score == 0) last = static_cast<int>(i);
    } else {
      card.state = MapNodeState::Locked;
    }
    // Card numbers start at 1, and GetCardScore looks the records up by this number.
    card.index = static_cast<int>(i) + 1;
    m->Cards.push_back(KnowledgeLibrary::CardRef(card));
  }

  gui::UIList* courses = coursesOf(m_view);
  if (!courses) return;
  // Set only once Cards is complete, because the list calls back into itemProvider and
  // itemRenderer with positions below this count.
  courses->setNumItems(static_cast<int>(m->Cards.size()));
  // When every unlocked card has stars, or none is unlocked, the selection and scroll position are
  // left alone.
  if (last >= 0) {
    courses->setSelectedIndex(last + 1);
    ScrollToSelection();
  }
}

void StartToLearnView::ScrollToSelection() {
  // Leaves two rows visible above the selected one: selection 7 scrolls to row 5. Selections 0 and
  // 1 are held at row 0, and so is -1, no selection.
  if (gui::UIList* courses = coursesOf(m_view)) courses->scrollToView(std::max(courses->selectedIndex() - 2, 0));
}

std::string StartToLearnView::itemProvider(int index) {
  const auto& cards = model()->Cards;
  std::shared_ptr<MapNode> node =
      index >= 0 && index < static_cast<int>(cards.size()) ? cards[static_cast<std::size_t>(index)].lock() : nullptr;
  // A position out of range or an expired node counts as None and gets the header component. The
  // choices here must match the casts in itemRenderer, which leaves a row of another class
  // unfilled.
  switch (node ? node->type : MapNodeType::None) {
    case MapNodeType::Word: return ViewCom::UI_DanCiKa::URL;
    case MapNodeType::Phrase: return ViewCom::UI_DuanJuKa::URL;
    case MapNodeType::Scene: return ViewCom::UI_QingJingKa::URL;
    case MapNodeType::QA: return ViewCom::UI_WenDaKa::URL;
    default: return ViewCom::UI_Uniyt::URL;
  }
}

void StartToLearnView::itemRenderer(int index, gui::UIObject& item) {
  const auto& cards = model()->Cards;
  if (index < 0 || index >= static_cast<int>(cards.size())) return;
  // The lock keeps the node, and the content read through it, alive until the row is filled.
  std::shared_ptr<MapNode> node = cards[static_cast<std::size_t>(index)].lock();
  if (!node) return;
  item.setData(index);
  // The stars come from the record with this card's number, not from node->score, so the number
  // has to be set before a row is rendered.
  const int stars = ConstInfo::GetStarOfStore(StartToLearnCmd::inst().GetCardScore(node->index));
  const std::string number = paddedIndex(node->index);
  switch (node->type) {
    case MapNodeType::Word: {
      auto* row = dynamic_cast<ViewCom::UI_DanCiKa*>(&item);
      if (!row) return;
      markState(row->Group, row->Card, *node, stars);
      ContentRef<WordData> ref = contentData(node, &MapNodeContentWord::data);
      std::shared_ptr<WordData> word = ref.lock();
      // The icon is joined to the asset root as it stands, with no separator added.
      const std::string picture = !word || word->icon.empty() ? std::string(kNoPicture) : AppConfig::ASSET_ROOT_PATH() + word->icon;
      if (auto* face = row->Group) {
        setUrl(face->Loader, picture);
        // Missing data writes an empty text and does not skip the field, since a reused row would
        // otherwise keep the previous card's words.
        setText(face->EN, word ? word->en : "");
        setText(face->CN, word ? word->ch : "");
        setText(face->Num, number);
      }
      if (auto* panel = row->Card) {
        setUrl(panel->Loader, picture);
        setText(panel->EN, word ? word->en : "");
        setText(panel->CN, word ? word->ch : "");
        setText(panel->Num, number);
        hookStart(panel->Start, index, gui::EventHandler::bind(this, &StartToLearnView::onStartWordClick));
      }
      break;
    }
    case MapNodeType::Phrase: {
      auto* row = dynamic_cast<ViewCom::UI_DuanJuKa*>(&item);
      if (!row) return;
      markState(row->Group, row->Card, *node, stars);
      std::shared_ptr<PhraseData> phrase = contentData(node, &MapNodeContentPhrase::data).lock();
      if (row->Group) setText(row->Group->Num, number);
      if (auto* panel = row->Card) {
        setText(panel->EN, phrase ? phrase->en : "");
        setText(panel->CN, phrase ? phrase->ch : "");
        hookStart(panel->Start, index, gui::EventHandler::bind(this, &StartToLearnView::onStartSentenceClick));
      }
      break;
    }
    case MapNodeType::Scene: {
      auto* row = dynamic_cast<ViewCom::UI_QingJingKa*>(&item);
      if (!row) return;
      markState(row->Group, row->Card, *node, stars);
      std::shared_ptr<CoursewareData> course = contentData(node, &MapNodeContentCourseware::data).lock();
      if (auto* face = row->Group) {
        setText(face->Title, course ? course->en : "");
        if (face->Group) setUrl(face->Group->Loader, kNoPicture);
      }
      if (auto* panel = row->Card) {
        if (panel->Group) setUrl(panel->Group->Loader, kNoPicture);
        hookStart(panel->Start, index, gui::EventHandler::bind(this, &StartToLearnView::onStartCourseClick));
      }
      break;
    }
    // Only the number is shown; the question's word is not read until the card is started.
    case MapNodeType::QA: {
      auto* row = dynamic_cast<ViewCom::UI_WenDaKa*>(&item);
      if (!row) return;
      markState(row->Group, row->Card, *node, stars);
      if (row->Group) setText(row->Group->Num, number);
      if (auto* panel = row->Card) {
        setText(panel->Num, number);
        hookStart(panel->Start, index, gui::EventHandler::bind(this, &StartToLearnView::onStartQAndSClick));
      }
      break;
    }
    case MapNodeType::None:
      if (auto* header = dynamic_cast<ViewCom::UI_Uniyt*>(&item)) setText(header->Txt, std::to_string(node->unit));
      break;
    default: break;   // the kinds the list does not start show as headers without a text
  }
}

// ---- the list's touches -----------------------------------------------------------

void StartToLearnView::onCoursesClickItem(gui::EventContext&) { ScrollToSelection(); }

void StartToLearnView::onCoursesTouchMove(gui::EventContext&) {
  // Dragging drops the selection, so selectedIndex is -1 until a row is selected again.
  if (gui::UIList* courses = coursesOf(m_view)) courses->setSelectedIndex(-1);
}

void StartToLearnView::onUI_StartToLearnClick(gui::EventContext&) {}

void StartToLearnView::onStageClick(gui::EventContext&) {
  if (gui::UIList* courses = coursesOf(m_view)) courses->setSelectedIndex(-1);
}

// ---- the start buttons ----------------------------------------------------------

namespace {

/// The open card of the start button's row; absent for a row that is gone or not open.
ContentRef<MapNode> startedCard(const std::vector<ContentRef<MapNode>>& cards, const gui::EventContext& context) {
  if (!context.sender) return {};
  // The pointer form of any_cast gives null for an empty or differently typed value where the
  // other form would throw.
  const int* position = std::any_cast<int>(&context.sender->data());
  // Checked against the rows as they are now, because the list may have been rebuilt since the
  // button got its position.
  if (!position || *position < 0 || *position >= static_cast<int>(cards.size())) return {};
  ContentRef<MapNode> card = cards[static_cast<std::size_t>(*position)];
  std::shared_ptr<MapNode> node = card.lock();
  // The state is tested at the tap, so a locked card's button does nothing: the callers stop on
  // the absent card.
  if (!node || node->state != MapNodeState::Unlocked) return {};
  return card;
}

/// The card's window opens and the course manager takes the card (the list is closed by then).
template <class Window>
void handOver(const ContentRef<MapNode>& card) {
  // Works from the card alone and reads nothing of the view, whose window has already been told to
  // close.
  ModulesManager::instence().open<Window>();
  EventMgr::Instance().TriggerEvent(EventDefine::SELECTED_CARD, {card});
}

}  // namespace

void StartToLearnView::onStartWordClick(gui::EventContext& context) {
  ContentRef<MapNode> card = startedCard(model()->Cards, context);
  std::shared_ptr<MapNode> node = card.lock();
  if (!node) return;
  // Closed before the settings: its destruction is deferred, and the view
  // (this) stays readable until the frame ends.
  ModulesManager::instence().close<StartToLearnUI>(true);
  // Content of another kind gives an absent word, which is passed on all the same.
  ContentRef<WordData> word = contentData(node, &MapNodeContentWord::data);
  // The commands get the word and card before the exercise window opens, so what it reads from
  // them belongs to this card and not to the one before.
  TopCmd::inst().SetWord(word, card);
  RailingCmd::inst().SetWord(word, card);
  ShootMonsterCmd::inst().SetWord(word, card);
  ParachuteCmd::inst().SetWord(word, card);
  WordFollowReadCmd::inst().SetEnLevelVoCmd(card, word);
  handOver<WordFollowReadUI>(card);
}

void StartToLearnView::onStartSentenceClick(gui::EventContext& context) {
  ContentRef<MapNode> card = startedCard(model()->Cards, context);
  std::shared_ptr<MapNode> node = card.lock();
  if (!node) return;
  // One shared call, also open to the course map's command, takes the place of the separate
  // SetWord calls of the word card.
  StartMapLearnCmd::SetPhraseForGames(card, contentData(node, &MapNodeContentPhrase::data));
  ModulesManager::instence().close<StartToLearnUI>(true);
  handOver<SentenceFollowReadUI>(card);
}

void StartToLearnView::onStartCourseClick(gui::EventContext& context) {
  ContentRef<MapNode> card = startedCard(model()->Cards, context);
  std::shared_ptr<MapNode> node = card.lock();
  if (!node) return;
  ContentRef<CoursewareData> course = contentData(node, &MapNodeContentCourseware::data);
  // A scene sets only the top bar's and its own command; the railing, monster and parachute
  // commands are not touched here.
  TopCmd::inst().SetCourse(course, card);
  SceneCardCmd::inst().SetEnLevelVoCmd(card, course);
  ModulesManager::instence().close<StartToLearnUI>(true);
  handOver<SceneCardUI>(card);
}

void StartToLearnView::onStartQAndSClick(gui::EventContext& context) {
  ContentRef<MapNode> card = startedCard(model()->Cards, context);
  std::shared_ptr<MapNode> node = card.lock();
  if (!node) return;
  // A question card is read as word content, so it feeds the same commands as a word card.
  ContentRef<WordData> word = contentData(node, &MapNodeContentWord::data);
  // Of the four start handlers, only this one calls StartCountDown itself, and it does so before
  // the word is set.
  TopCmd::inst().StartCountDown();
  TopCmd::inst().SetWord(word, card);
  QAndACardCmd::inst().SetEnLevelVoCmd(card, word);
  RailingCmd::inst().SetWord(word, card);
  ShootMonsterCmd::inst().SetWord(word, card);
  ParachuteCmd::inst().SetWord(word, card);
  ModulesManager::instence().close<StartToLearnUI>(true);
  handOver<QAndACardUI>(card);
}

// ---- back -----------------------------------------------------------------------

void StartToLearnView::onCloseClick(gui::EventContext&) { onBackClick(); }

void StartToLearnView::onBackClick() {
  // The scene switch and the close sit in the callback, so they wait for the orientation service
  // to call back. The lambda captures nothing and therefore does not depend on the view still
  // being there.
  ScreenService::Instance().SetScreenOrientation(engine::ScreenOrientation::Portrait, [] {
    SceneMgr::Instance().SwitchScene(SceneName::Main, LoadingPanelShowMode::BeginWithEnd);
    ModulesManager::instence().close<StartToLearnUI>(true);
  });
}
