/*
 * Draws the lesson card's steps onto the scene card's component: the pages of c1, the subtitle
 * strip, the wave and the text box. The drawing methods fetch the component from the window at
 * each call, so they follow a replaced one and do nothing without one. Both report methods still
 * end in RaiseSpeaked when there is no component to draw on. Work that finishes later, the page
 * reset and the playback of a loaded clip, checks through Live that the view still exists.
 */
#include "exercises/SceneCardView.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "content/loader/ResourcesLoadManager.h"
#include "exercises/LessonCardViewImpl.h"
#include "exercises/SceneCardUI.h"
#include "framework/sound/SoundService.h"

// Emits the template's members here, where LessonCardViewImpl.h is included; a source that
// includes only SceneCardView.h links against them.
template class LessonCardView<SceneCardProxy, SceneCardUI>;

namespace {

using lesson_card::selectIndex;
using lesson_card::selectPage;

// The text box fits its text with the bubble's margins around it; the bubble's picture needs at least its
// nine-slice corners.
constexpr float kTextLeft = 28, kTextTop = 24, kTextRight = 28, kTextBottom = 60;
constexpr float kBoxMinWidth = 132, kBoxMinHeight = 112;

ViewCom::UI_SceneCard* componentOf(SceneCardUI* window) { return window ? window->UI_SceneCard : nullptr; }

// The values go in by position, so their order has to match LessonWidgets. The last one is null
// when the component has no subtitle strip.
LessonWidgets widgetsOf(ViewCom::UI_SceneCard* ui) {
  if (!ui) return {};
  return {ui->VoiceWareCtrl, ui->LuYin,   ui->IsTV, ui->Screen, ui->EN, ui->CN, ui->CountDown, ui->VoiceWare,
          ui->MicroPhoneBtn, ui->t0, ui->Subtitle ? ui->Subtitle->Times : nullptr};
}

}  // namespace

// The widgets are passed as an argument because a virtual call to Widgets() from the base
// constructor would not reach this class. The window must therefore have set its component before
// it makes the view.
SceneCardView::SceneCardView(SceneCardUI* view) : LessonCardView(view, widgetsOf(componentOf(view))) {
  SoundMgr::Instance().PlayBackGround(kMusic, 0.5f);
}

LessonWidgets SceneCardView::Widgets() const { return widgetsOf(componentOf(m_view)); }

void SceneCardView::StopMusic() { SoundMgr::Instance().StopBackGround(); }

void SceneCardView::ShowStartStep(StartStep step) {
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  if (!ui) return;
  if (step == StartStep::CountDown) selectIndex(ui->c1, 1);
  if (step == StartStep::Playing) selectPage(ui->c1, "默认");
}

void SceneCardView::ShowLine(GameType game, DialogueLineBehavior* line) {
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  if (!line || !ui) return;
  // Other games leave c1 and LuYin as they are; their line still goes to the subtitle below.
  if (game == GameType::CoursewareFollowRead || game == GameType::CoursewareDirectRead) {
    selectPage(ui->c1, game == GameType::CoursewareFollowRead ? "跟读" : "直接读");
    selectIndex(ui->LuYin, 1);
  }
  if (ViewCom::UI_ZiMu* subtitle = ui->Subtitle) {
    if (subtitle->EN) subtitle->EN->setText(line->GetText());
    // Clears the "错误" page that a wrong line before this one may have left on the strip.
    selectPage(subtitle->c1, "默认");
  }
}

void SceneCardView::ShowWave(bool shown) {
  if (ViewCom::UI_SceneCard* ui = componentOf(m_view)) selectPage(ui->VoiceWareCtrl, shown ? "显示" : "隐藏");
}

void SceneCardView::ShowEvaluated(const IseResponse& answer) {
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  if (ui && ui->Subtitle && ui->Subtitle->EN) ui->Subtitle->EN->setText(answer.RefTxt);
}

gui::UIObject* SceneCardView::CoinOrigin() const {
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  return ui ? ui->Subtitle : nullptr;
}

void SceneCardView::OnRecording(const std::string& url, DialogueLineBehavior*) {
  if (CurrentState == GameType::CoursewareDirectRead) PlayRecording(url);
}

void SceneCardView::RightReport() {
  if (ViewCom::UI_SceneCard* ui = componentOf(m_view)) {
    selectPage(ui->VoiceWareCtrl, "隐藏");
    if (ui->c1 && ui->c1->selectedPage() != "随机") ui->c1->setSelectedPage("默认");
  }
  RaiseSpeaked();
}

void SceneCardView::WrongReport() {
  if (ViewCom::UI_SceneCard* ui = componentOf(m_view)) {
    selectPage(ui->VoiceWareCtrl, "隐藏");
    if (ui->Subtitle) selectPage(ui->Subtitle->c1, "错误");
    if (ui->c1 && ui->c1->selectedPage() != "随机") {
      auto self = Self();
      ::Timer::Register(
          kPageResetDelay,
          [self] {
            // The component is looked up again when the timer fires, since the view may be gone or
            // its component replaced during the delay.
            LessonCardView* view = Live(self);
            ViewCom::UI_SceneCard* shown = view ? componentOf(view->m_view) : nullptr;
            if (shown) selectPage(shown->c1, "默认");
          },
          m_view);
    }
  }
  RaiseSpeaked();
}

void SceneCardView::PlayRecording(const std::string& url) {
  if (url.empty()) return;   // nothing was recorded to play
  // The clip arrives through a callback, so the lambda holds a weak reference; a clip that comes
  // after the view is gone is dropped.
  auto self = Self();
  auto play = [self](std::shared_ptr<engine::AudioClip> clip) {
    if (clip && Live(self)) SoundService::Instance().play(std::move(clip));
  };
  Vesk::Loader::ResourcesLoadManager::Instance().LoadPCMGenerateByIFLYTEK(url, false, std::move(play));
}

// ---- the text box --------------------------------------------------------------------------

void SceneCardView::StartUpdateTextBounds(const std::string& content, int size, float x, float y) {
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  ViewCom::UI_ZiMuWenBenZuJian1* box = ui ? ui->ShowText : nullptr;
  if (!box) return;
  box->setXY(x, y);
  if (gui::UITextInput* text = box->Content) {
    // Auto-size, font size and text all come before the measuring below, since width() and
    // height() have to describe the new text.
    text->setAutoSize(gui::AutoSizeType::Both);
    text->setFontSize(size);   // a lesson without a size keeps the box's own
    text->setText(content);
    // A text 100 wide and 40 high gives a box of 28 + 100 + 28 = 156 by 24 + 40 + 60 = 124; one 40
    // wide would need only 96 and gets the minimum of 132.
    box->setSize(std::max(kBoxMinWidth, kTextLeft + text->width() + kTextRight),
                 std::max(kBoxMinHeight, kTextTop + text->height() + kTextBottom));
  }
  box->setVisible(true);
}

void SceneCardView::StopUpdateTextBounds() {
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  if (ui && ui->ShowText) ui->ShowText->setVisible(false);
}
