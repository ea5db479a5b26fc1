/*
 * Owns one bilingual bubble, fills it according to the current card and keeps it over a world
 * point. SetType should come before Show, which reads MapNode once to choose texts and page; Show
 * also sets the target and IsShow, which UpdatePlacement checks per frame. The bubble is held
 * weakly, and methods that need it return early when it is gone.
 */
#include "world/dialogue/DialogueInsMgr.h"

#include "framework/ui/UIManager.h"
#include "framework/utils/EDirection.h"
#include "framework/utils/UtilsWorldUI.h"
#include "framework/utils/VectorExtension.h"
#include "platform/engine/Camera.h"

void DialogueInsMgr::onAwake() {
  ViewCom::UI_DialoguePop1* pop = ViewCom::UI_DialoguePop1::CreateInstance();
  m_pop = pop;
  if (!pop) return;
  UIManager::Instance().add(pop, EUIDepth::top);
  // On the stage but unseen until the first Show.
  pop->setVisible(false);
}

void DialogueInsMgr::onDestroy() {
  if (ViewCom::UI_DialoguePop1* pop = m_pop.get()) {
    // Taken off the manager while the bubble still exists, then disposed.
    UIManager::Instance().remove(pop);
    pop->dispose();
  }
}

void DialogueInsMgr::onUpdate() { UpdatePlacement(); }

// Narrows or widens the field to its measured text; the height is kept.
void DialogueInsMgr::fitToText(gui::UIRichText& field) { field.setSize(field.textWidth(), field.height()); }

void DialogueInsMgr::Show(const glm::vec3& target, const std::string& contentCn, const std::string& contentEn) {
  ViewCom::UI_DialoguePop1* pop = m_pop.get();
  // Checked before any state changes, so a failed Show leaves the old target and IsShow as they
  // were.
  if (!pop || !pop->ContentEn || !pop->ContentCn) return;
  if (pop->IsSpeech) pop->IsSpeech->setSelectedIndex(0);
  m_target = target;
  IsShow = true;
  gui::UIRichText& en = *pop->ContentEn;
  gui::UIRichText& cn = *pop->ContentCn;
  en.setVisible(true);
  // The previous line left the field at its own text width. Going back to the initial width lets
  // the new text be laid out and measured without that limit, before fitToText shrinks it again.
  en.setSize(en.initWidth(), en.height());

  const auto page = [pop](const char* name) {
    if (pop->c1) pop->c1->setSelectedPage(name);
  };
  if (!MapNode) {
    en.setText(contentEn);
    cn.setText(contentCn);
    page("默认");
  } else {
    switch (MapNode->type) {
      case MapNodeType::RolePlay:
        // The child speaks the English line: it is kept, unseen, for the result that replaces it.
        en.setVisible(false);
        en.setText(contentEn);
        cn.setText(contentCn);
        page("角色扮演");
        break;
      case MapNodeType::Scene:
        en.setText(contentEn);
        cn.setText(contentCn);
        page("情景");
        break;
      case MapNodeType::Challenge:
        // Neither given line is shown for a challenge; the English field takes its size from this
        // blank.
        en.setText(std::string(kChallengeSpaces, ' '));
        cn.setText("");
        page("挑战");
        break;
      default:
        // The target has still moved and the English field is visible again, with its old text
        // measured anew.
        break;   // other cards keep what the bubble showed
    }
  }
  fitToText(en);
  pop->setVisible(true);
}

void DialogueInsMgr::Hide() {
  if (ViewCom::UI_DialoguePop1* pop = m_pop.get()) pop->setVisible(false);
  IsShow = false;
}

void DialogueInsMgr::EnableSpeech() {
  ViewCom::UI_DialoguePop1* pop = m_pop.get();
  if (pop && pop->IsSpeech) pop->IsSpeech->setSelectedIndex(1);
}

void DialogueInsMgr::ReplaceEn(const std::string& contentEn, const std::string& contentCn) {
  ViewCom::UI_DialoguePop1* pop = m_pop.get();
  if (!pop || !pop->ContentEn || !pop->ContentCn) return;
  gui::UIRichText& en = *pop->ContentEn;
  en.setVisible(true);
  // Same reset as in Show: the result may be longer than the line it replaces.
  en.setSize(en.initWidth(), en.height());
  en.setText(contentEn);
  pop->ContentCn->setText(contentCn);
  fitToText(en);
}

void DialogueInsMgr::SetVisible(bool boo) {
  ViewCom::UI_DialoguePop1* pop = m_pop.get();
  if (!pop) return;
  // IsShow is left alone, so a bubble brought back goes on following its last target.
  pop->setVisible(boo);
  if (boo)
    UIManager::Instance().add(pop, EUIDepth::top);
  else
    UIManager::Instance().remove(pop);
}

void DialogueInsMgr::UpdatePlacement() {
  ViewCom::UI_DialoguePop1* pop = m_pop.get();
  if (!pop || !IsShow || VectorExtension::IsKNoPoint(m_target)) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // Runs ahead of the unchanged check below, so the placement is renewed even in frames where the
  // tail is not touched.
  const EDirection side = Utils::World3DToScreen2D(m_target, pop, kDistance, 0, true);

  // Nothing moved: the tail stays as it is, even where the bubble is held at an edge.
  const glm::vec3 cameraPos = camera->transform().position();
  if (cameraPos == ReCamera && m_target == ReTarget) return;
  if (side == EDirection::Left) {
    if (pop->BG) pop->BG->setFlipX(true);
    // The pivot is also the anchor, at the bottom edge. For a bubble 200 wide it lies 24 from the
    // left side here and 176 in the Right case, mirroring the flipped background. Other results
    // keep the last tail.
    pop->setPivot(0.12f, 1, true);
  } else if (side == EDirection::Right) {
    if (pop->BG) pop->BG->setFlipX(false);
    pop->setPivot(0.88f, 1, true);
  }
  ReCamera = cameraPos;
  ReTarget = m_target;
}
