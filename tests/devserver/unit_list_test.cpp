// The unit list against the development backend, which serves the sample
// course. Nothing in the game opens the list, so the test opens it over
// the course map; a start button of the sample course's word, phrase or
// scene card opens that card's window at once, without the HUD, and the
// card's mission loads in the Course scene underneath.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "MapWalkFixture.h"
#include "content/KnowledgeLibrary.h"
#include "hud/top/TopUI.h"
#include "missions/StartToLearnCmd.h"
#include "missions/StartToLearnUI.h"
#include "missions/StartToLearnView.h"
#include "ui/ViewCom/UI_DanCiKa.h"
#include "ui/ViewCom/UI_DuanJuKa.h"
#include "ui/ViewCom/UI_LearnAndStartNew.h"
#include "ui/ViewCom/UI_QingJingKa.h"

namespace {

using namespace devtest;

constexpr int kGrade = 10;   // the sample course's grade

class UnitListOnBackend : public MapWalkOnBackend {
 protected:
  UnitListOnBackend() : MapWalkOnBackend(43) {}

  void SetUp() override {
    MapWalkOnBackend::SetUp();
    if (HasFatalFailure()) return;
    RecordBusEvents(raised, {EventDefine::LOAD_CARD_SCENE_COMPLETED});
  }

  /// The first card of `kind` played from the list: its window opens and its mission loads underneath.
  template <class Window>
  void startFromTheList(MapNodeType kind) {
    // The map data is what tells which card of the course is of the kind.
    signIn();
    const std::vector<MapNode*> nodes = [&] {
      bool loaded = false;
      KnowledgeLibrary::InitCard(kGrade, [&](bool) { loaded = true; });
      EXPECT_TRUE(eng().runUntil([&] { return loaded; }, 30 * 30));
      return KnowledgeLibrary::MapNodeArr();
    }();
    const auto at = std::find_if(nodes.begin(), nodes.end(), [&](MapNode* n) { return n->type == kind; });
    ASSERT_NE(at, nodes.end()) << "the sample course has a card of the kind";
    const int number = static_cast<int>(at - nodes.begin()) + 1;
    signInHavingWonTheCardsBefore(kGrade, number);
    if (HasFatalFailure()) return;
    openMapFromTheHub();
    if (HasFatalFailure()) return;

    modules().open<StartToLearnUI>();
    StartToLearnModel* model = StartToLearnCmd::inst().model();
    std::shared_ptr<MapNode> card;
    ASSERT_TRUE(eng().runUntil(
        [&] {
          const std::vector<MapNode*> now = KnowledgeLibrary::MapNodeArr();
          if (now.size() < static_cast<std::size_t>(number) || model->Cards.empty()) return false;
          card = KnowledgeLibrary::CardRef(*now[static_cast<std::size_t>(number - 1)]).lock();
          return card && card->state == MapNodeState::Unlocked && !loadingShown();
        },
        30 * 30));
    frames(2);
    const auto row = std::find_if(model->Cards.begin(), model->Cards.end(),
                                  [&](const ContentRef<MapNode>& r) { return r.lock() == card; });
    ASSERT_NE(row, model->Cards.end());
    const int index = static_cast<int>(row - model->Cards.begin());
    StartToLearnUI* list = modules().getModule<StartToLearnUI>();
    ASSERT_TRUE(list && list->UI_StartToLearn);
    gui::UIList* courses = list->UI_StartToLearn->Courses;
    courses->scrollToView(index);
    gui::UIObject* item = courses->getChildAt(courses->itemIndexToChildIndex(index));
    ASSERT_NE(item, nullptr);
    gui::UIButton* start = nullptr;
    if (auto* w = dynamic_cast<ViewCom::UI_DanCiKa*>(item)) start = w->Card->Start;
    if (auto* p = dynamic_cast<ViewCom::UI_DuanJuKa*>(item)) start = p->Card->Start;
    if (auto* s = dynamic_cast<ViewCom::UI_QingJingKa*>(item)) start = s->Card->Start;
    ASSERT_NE(start, nullptr);
    CourseMgr* manager = eng().findObjectOfType<CourseMgr>();
    ASSERT_NE(manager, nullptr);

    ASSERT_TRUE(tapped(*start)) << "the start button takes the child's tap";
    EXPECT_TRUE(modules().isOpen<Window>());
    EXPECT_FALSE(modules().isOpen<StartToLearnUI>());
    EXPECT_FALSE(modules().isOpen<TopUI>());
    ASSERT_FALSE(of(EventDefine::SELECTED_CARD).empty());
    ASSERT_NE(manager->cardMission, nullptr) << "the course manager built the card's mission";
    ASSERT_TRUE(eng().runUntil([&] { return !of(EventDefine::LOAD_CARD_SCENE_COMPLETED).empty(); }, 30 * 60))
        << "the mission loads underneath the window";
    EXPECT_TRUE(modules().isOpen<Window>());
  }
};

TEST_F(UnitListOnBackend, TheWordCardsStartButtonOpensTheWordWarmUpOverItsLoadingMission) {
  startFromTheList<WordFollowReadUI>(MapNodeType::Word);
}

TEST_F(UnitListOnBackend, ThePhraseCardsStartButtonOpensTheSentenceWarmUpOverItsLoadingMission) {
  startFromTheList<SentenceFollowReadUI>(MapNodeType::Phrase);
}

TEST_F(UnitListOnBackend, TheSceneCardsStartButtonOpensTheSceneCardOverItsLoadingMission) {
  startFromTheList<SceneCardUI>(MapNodeType::Scene);
}

}  // namespace
