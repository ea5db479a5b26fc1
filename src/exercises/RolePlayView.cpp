/*
 * Supplies the role-play parts that the shared lesson card layer calls back into: start pages,
 * music, line display, reports and the hand-over of recordings. The roles come from the model's
 * Heads, and ScoreCount runs parallel to them by index, so ShowRoles resets the tallies before it
 * sets the row count. Widgets are looked up through the window at each use, and each lookup
 * tolerates a missing component.
 */
#include "exercises/RolePlayView.h"

#include <memory>
#include <utility>

#include "content/loader/ResourcesLoadManager.h"
#include "exercises/LessonCardViewImpl.h"
#include "exercises/RolePlayUI.h"
#include "platform/core/Format.h"
#include "server/api/AppConfig.h"
#include "ui/ViewCom/UI_jsbytx.h"

// Instantiates the shared layer for this proxy and window pair here, where LessonCardViewImpl.h is
// included.
template class LessonCardView<RolePlayProxy, RolePlayUI>;

namespace {

using lesson_card::selectIndex;

ViewCom::UI_RolePlay* componentOf(RolePlayUI* window) { return window ? window->UI_RolePlay : nullptr; }

// The values are matched by position, so their order must follow LessonWidgets. Without a
// component the result is an empty set.
LessonWidgets widgetsOf(ViewCom::UI_RolePlay* ui) {
  if (!ui) return {};
  return {ui->VoiceWareCtrl, ui->LuYin,         ui->IsTV, ui->Screen, ui->EN, ui->CN,
          ui->CountDown,     ui->VoiceWare,     ui->MicroPhoneBtn,    ui->t0, ui->Time};
}

}  // namespace

// The base is given widgets taken from the parameter, because m_view can't be read until the base
// has been constructed.
RolePlayView::RolePlayView(RolePlayUI* view) : LessonCardView(view, widgetsOf(componentOf(view))) {
  if (ViewCom::UI_RolePlay* ui = componentOf(m_view); ui && ui->Roles) {
    ui->Roles->setVirtual();
    // The list keeps the renderer, so it holds a weak handle: a row asked for after the view is
    // gone or destroyed is left undrawn.
    core::WeakRef<RolePlayView> self(this);
    ui->Roles->itemRenderer = [self](int index, gui::UIObject& item) {
      if (RolePlayView* live = self.get(); live && !live->IsDestroyed()) live->RenderRole(index, item);
    };
  }
  EventMgr::Instance().AddEventListener(EventDefine::ALL_DUBBING_COMPLETE,
                                        EventMgr::Listener::bind(this, &RolePlayView::OnAllDubbingComplete),
                                        EventSource::UI);
}

// Looks the component up again on each call, so after RolePlayUI::Init swaps the content the new
// widgets are returned.
LessonWidgets RolePlayView::Widgets() const { return widgetsOf(componentOf(m_view)); }

void RolePlayView::update() {
  LessonCardView::update();
  RedrawRoles();
}

void RolePlayView::destroy() {
  // A repeated call ends here, so the shared teardown and the listener removal aren't run again.
  // The removal below binds the same object and method as the constructor did, which is how the
  // listener is matched.
  if (IsDestroyed()) return;
  LessonCardView::destroy();
  EventMgr::Instance().RemoveEventListener(EventDefine::ALL_DUBBING_COMPLETE,
                                           EventMgr::Listener::bind(this, &RolePlayView::OnAllDubbingComplete));
}

bool RolePlayView::IsChallenge() const {
  // The cast is needed because model() isn't const. If the card's record is gone, lock gives
  // nothing and the answer is false, so callers take the role-play branch.
  auto card = const_cast<RolePlayView*>(this)->model()->CurrentCard.lock();
  return card && card->type == MapNodeType::Challenge;
}

// ---- the start, the music ------------------------------------------------------------------

void RolePlayView::OnLoadCardSceneCompleted(const ObjectArray& args) {
  // The music is chosen before the shared handler runs, since that handler begins the start steps.
  if (IsChallenge())
    SoundMgr::Instance().PlayBackGround(kChallengeMusic, 0.4f);
  else
    SoundMgr::Instance().PlayBackGround(kRolePlayMusic, 0.5f);
  LessonCardView::OnLoadCardSceneCompleted(args);
}

void RolePlayView::ShowStartStep(StartStep step) {
  ViewCom::UI_RolePlay* ui = componentOf(m_view);
  if (!ui) return;
  switch (step) {
    case StartStep::Animation: selectIndex(ui->Page, 1); break;
    case StartStep::CountDown: selectIndex(ui->Page, 2); break;
    case StartStep::Playing: selectIndex(ui->Page, 3); break;
  }
}

void RolePlayView::StopMusic() {
  // For a challenge card the stop comes before the resume; for a role-play card only the resume is
  // made.
  if (IsChallenge()) SoundMgr::Instance().StopBackGround();
  SoundMgr::Instance().ResumeBackGround();
}

// ---- a line ------------------------------------------------------------------------------

void RolePlayView::ShowLine(GameType, DialogueLineBehavior*) {
  if (ViewCom::UI_RolePlay* ui = componentOf(m_view)) selectIndex(ui->LuYin, 1);
}

void RolePlayView::ShowWave(bool shown) {
  if (ViewCom::UI_RolePlay* ui = componentOf(m_view)) selectIndex(ui->VoiceWareCtrl, shown ? 1 : 0);
}

void RolePlayView::ShowEvaluated(const IseResponse&) { RedrawRoles(); }

gui::UIObject* RolePlayView::CoinOrigin() const {
  ViewCom::UI_RolePlay* ui = componentOf(m_view);
  return ui ? ui->MicroPhoneBtn : nullptr;
}

void RolePlayView::OnRecording(const std::string& url, DialogueLineBehavior* line) {
  if (url.empty()) return;   // nothing was recorded: the line stays silent when the lesson plays again
  // The clip arrives after the score's report may have moved the lesson on: it names the line it was made for.
  auto self = Self();
  // Both handles are weak because the load may finish after the line or the view has gone. In that
  // case, or when no clip arrives, the event isn't raised and the game gets no dubbing for this
  // line.
  core::WeakRef<DialogueLineBehavior> spoken(line);
  auto hand = [self, spoken](std::shared_ptr<engine::AudioClip> clip) {
    DialogueLineBehavior* madeFor = spoken.get();
    if (!clip || !madeFor || !Live(self)) return;
    lesson_card::raise(EventDefine::DUBBING_COMPLETE, {std::move(clip), madeFor});
  };
  Vesk::Loader::ResourcesLoadManager::Instance().LoadPCMGenerateByIFLYTEK(url, false, std::move(hand));
}

void RolePlayView::RightReport() { RaiseSpeaked(); }

void RolePlayView::WrongReport() {
  RedrawRoles();
  RaiseSpeaked();
}

void RolePlayView::OnAllDubbingComplete(const ObjectArray&) {
  // Done before the component is looked up, so the bubble is cleared even when there is no content
  // to play t1 on.
  DialogueInsMgr::Instance().SetType(nullptr);
  ViewCom::UI_RolePlay* ui = componentOf(m_view);
  if (ui && ui->t1) ui->t1->play();
}

void RolePlayView::OnAgain() { InitRewardData(); }

// ---- the role list -----------------------------------------------------------------------

void RolePlayView::InitRewardData() {
  // assign replaces old tallies as well as resizing: with three heads, whatever was counted before
  // becomes three empty tallies, and with no heads the list becomes empty.
  ScoreCount.assign(model()->Heads.size(), StatisticsScoreData{});
}

void RolePlayView::ShowRoles() {
  // The tallies must be reset before the row count is set, because drawing a row reads ScoreCount
  // and would otherwise show the previous roles' scores.
  InitRewardData();
  ViewCom::UI_RolePlay* ui = componentOf(m_view);
  if (ui && ui->Roles) ui->Roles->setNumItems(static_cast<int>(model()->Heads.size()));
}

void RolePlayView::RedrawRoles() {
  ViewCom::UI_RolePlay* ui = componentOf(m_view);
  if (ui && ui->Roles) ui->Roles->refreshVirtualList();
}

void RolePlayView::RenderRole(int index, gui::UIObject& item) {
  const std::vector<std::string>& heads = model()->Heads;
  auto* row = dynamic_cast<ViewCom::UI_jsbytx*>(&item);
  // Rows of another type and indexes outside Heads are skipped, so the lookup of heads[at] below
  // stays in range.
  if (!row || index < 0 || index >= static_cast<int>(heads.size())) return;
  const auto at = static_cast<std::size_t>(index);
  // Heads can be longer than ScoreCount when the model was filled while no view was open; such a
  // role is drawn with an empty tally.
  const StatisticsScoreData tally = at < ScoreCount.size() ? ScoreCount[at] : StatisticsScoreData{};
  if (row->Icon && row->Icon->Loader)
    row->Icon->Loader->setUrl(AppConfig::ASSET_ROOT_PATH() + core::formatTexts(kRolePicture, {heads[at]}));
  if (row->ScoreTxt) row->ScoreTxt->setText(std::to_string(tally.GetAverage()));
  // The count of wrong readings is used directly as a page index. With four pages, counts 0 to 3
  // select a page, while 4 leaves the icon on the page it already had.
  if (row->StateIcon && row->StateIcon->c1 && tally.Wrong >= 0 && tally.Wrong < row->StateIcon->c1->pageCount())
    row->StateIcon->c1->setSelectedIndex(tally.Wrong);
  selectIndex(row->ScoreCtrl, tally.Score > 0 ? 1 : 0);
  selectIndex(row->c1, index == model()->SelectRole ? 1 : 0);
}

void RolePlayView::ShowRound() {
  ViewCom::UI_RolePlay* ui = componentOf(m_view);
  if (!ui) return;
  const int role = model()->SelectRole;
  if (ViewCom::UI_Round* banner = ui->Round) {
    // Page 0 isn't used for a role: role 0 selects page 1 and role 2 selects page 3.
    selectIndex(banner->Round, role + 1);
    banner->setVisible(true);
    // The timer holds the banner weakly, since the content can be disposed before the delay ends.
    // Passing m_view ties the timer to the window.
    core::WeakRef<ViewCom::UI_Round> shown(banner);
    ::Timer::Register(
        kRoundShown,
        [shown] {
          if (ViewCom::UI_Round* live = shown.get()) live->setVisible(false);
        },
        m_view);
  }
  if (ui->Roles) {
    ui->Roles->scrollToView(role);
    // The redraw moves the chosen-role mark, which RenderRole sets by comparing each index with
    // SelectRole.
    ui->Roles->refreshVirtualList();
  }
}
