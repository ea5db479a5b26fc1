// The course map's stand-ins as the end of a card reaches them: the
// command's recorded calls and its answers (the stored score, the unlock's
// replies one frame after another), and the unit list's window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "framework/module/ModulesManager.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartMapLearnUI.h"
#include "missions/StartToLearnUI.h"
#include "support/EngineTest.h"

namespace {

class StartMapLearnStandInTest : public EngineTest {
 protected:
  StartMapLearnCmd& cmd() { return StartMapLearnCmd::inst(); }

  std::shared_ptr<MapNode> card(int index) {
    auto node = std::make_shared<MapNode>();
    node->index = index;
    return node;
  }
};

TEST_F(StartMapLearnStandInTest, EachCallIsRecordedAndLeavesItsState) {
  auto third = card(3);
  auto fourth = card(4);
  cmd().CardScores = {{3, 9}};
  cmd().NextCourseLock = false;

  EXPECT_EQ(cmd().GetCardScore(3), 9);
  EXPECT_EQ(cmd().GetCardScore(5), 0) << "a card without a stored score";
  EXPECT_FALSE(cmd().IsNextCourseLockBoo(third));
  cmd().UnlockGK(third, nullptr);
  cmd().UpdateScore(8);
  cmd().PlayNextCardGame(fourth);
  ContentRef<MapNode> gone = card(6);   // freed at once: its map was replaced
  cmd().PlayNextCardGame(gone);

  EXPECT_EQ(cmd().calls.list, (std::vector<std::string>{"GetCardScore(3)", "GetCardScore(5)", "IsNextCourseLockBoo(3)",
                                                         "UnlockGK(3, none)", "UpdateScore(8)", "PlayNextCardGame(4)",
                                                         "PlayNextCardGame(none)"}));
  EXPECT_EQ(cmd().m_score, 8);
  EXPECT_TRUE(cmd().IsPlayAni);
  EXPECT_EQ(StandInCalls::sequence().front(), "StartMapLearnCmd.GetCardScore(3)");
}

TEST_F(StartMapLearnStandInTest, AnUnlockCallsBackOnceForEachReplyOneFrameAfterAnother) {
  struct Case {
    const char* what;
    bool nextLocked;
    int replies;
    std::vector<int> callsByFrame;   // callbacks run: right after UnlockGK, then after each of three frames
  };
  const std::vector<Case> cases = {
      {"the next card unlocked on the server", true, 1, {0, 1, 1, 1}},
      {"through a store card: two replies", true, 2, {0, 1, 2, 2}},
      {"the server refuses", true, 0, {0, 0, 0, 0}},
      {"the last card, or the next already unlocked", false, 1, {0, 0, 0, 0}},
  };
  auto node = card(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cmd().NextCourseLock = c.nextLocked;
    cmd().UnlockReplies = c.replies;
    int called = 0;
    std::vector<int> seen;
    cmd().UnlockGK(node, [&called] { ++called; });
    seen.push_back(called);
    for (int i = 0; i < 3; ++i) {
      frames(1);
      seen.push_back(called);
    }
    EXPECT_EQ(seen, c.callsByFrame);
    EXPECT_EQ(cmd().CurMapNode.lock(), node);
  }
  cmd().UnlockReplies = 1;
  cmd().NextCourseLock = true;
  cmd().UnlockGK(node, nullptr);
  frames(2);   // a reply without a callback calls nothing
  EXPECT_EQ(cmd().calls.list.back(), "UnlockGK(2, none)");
}

TEST_F(StartMapLearnStandInTest, AReplyLeftAfterTheRunReachesNothing) {
  cmd().UnlockGK(card(1), [] { ADD_FAILURE() << "called after the run"; });
  // The engine goes down with the reply still queued; the next run starts clean.
  TearDown();
  SetUp();
  frames(2);
  EXPECT_TRUE(cmd().calls.list.empty());
  EXPECT_TRUE(StandInCalls::sequence().empty());
}

TEST_F(StartMapLearnStandInTest, TheMapWindowsOpenAndCloseByTheirOwnType) {
  auto& modules = ModulesManager::instence();
  modules.open<StartToLearnUI>();
  EXPECT_TRUE(modules.isOpen<StartToLearnUI>());
  EXPECT_FALSE(modules.isOpen<StartMapLearnUI>());
  modules.open<StartMapLearnUI>();
  modules.close<StartToLearnUI>(true);
  EXPECT_FALSE(modules.isOpen<StartToLearnUI>());
  EXPECT_EQ(modules.getModule<StartToLearnUI>(), nullptr);
  EXPECT_TRUE(modules.isOpen<StartMapLearnUI>());
  modules.closeAll();
}

}  // namespace
