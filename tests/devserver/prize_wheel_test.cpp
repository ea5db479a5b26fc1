// A child spins the prize wheel from the course map, against the
// development backend in this process: the sample map's wheel card (number
// 8, unlocked by winning the seven before it) opens the wheel with the
// backend's wheel 1030, Start is pressed three times, each prize is
// looked at and put away, and the child goes back to the map. The backend
// then holds the card's score 3 and the account's diamonds raised by every
// diamond award the wheel stopped on, and the map has read the new
// progress back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MapWalkFixture.h"
#include "content/KnowledgeLibrary.h"
#include "missions/StartMapLearnCmd.h"
#include "server/api/GetUserInfoRequest.h"
#include "ui/ViewCom/UI_Compass.h"
#include "world/compass/CompassCmd.h"
#include "world/compass/CompassUI.h"
#include "world/compass/CompassView.h"

namespace {

using namespace devtest;

constexpr int kGrade = 10;
constexpr int kWheelCard = 8;   // the sample map's turntable card

class PrizeWheelOnBackend : public MapWalkOnBackend {
 protected:
  PrizeWheelOnBackend() : MapWalkOnBackend(47) {}

  int storedDiamonds() {
    auto sent = send<Vesk::API::GetUserInfoRequest>();
    EXPECT_EQ(sent.reply.code, 200);
    return sent.reply.data.diamond;
  }
  std::size_t progressReads() {
    std::size_t n = 0;
    for (const std::string& line : serverLines())
      if (line.starts_with("[devserver] GET /api/v1/course_progress")) ++n;
    return n;
  }
};

TEST_F(PrizeWheelOnBackend, ThreeSpinsFromTheCourseMapLeaveScoreThreeAndTheAwardedDiamondsOnTheBackend) {
  signInHavingWonTheCardsBefore(kGrade, kWheelCard);
  if (HasFatalFailure()) return;
  const int diamondsBefore = storedDiamonds();
  openMapFromTheHub();
  if (HasFatalFailure()) return;

  std::shared_ptr<MapNode> wheelCard;
  for (const auto& node : KnowledgeLibrary::MapNodeArr())
    if (node->type == MapNodeType::Turntable) wheelCard = KnowledgeLibrary::CardRef(*node).lock();
  ASSERT_NE(wheelCard, nullptr);
  ASSERT_TRUE(eng().runUntil([&] { return levelButton(*wheelCard) != nullptr && !loadingShown(); }, 30 * 30));
  EXPECT_EQ(wheelCard->index, kWheelCard);
  EXPECT_EQ(wheelCard->state, MapNodeState::Unlocked);
  ASSERT_TRUE(tapped(*levelButton(*wheelCard)));
  ASSERT_TRUE(eng().runUntil([&] { return modules().isOpen<CompassUI>(); }, 30 * 5));
  CompassUI* window = modules().getModule<CompassUI>();
  ViewCom::UI_Compass* ui = window->UI_Compass;
  auto* view = dynamic_cast<CompassView*>(window->m_Iview.get());
  ASSERT_TRUE(ui && view);
  ASSERT_TRUE(eng().runUntil([&] { return view->weight > 0 && ui->StartBtn->touchable(); }, 30 * 10))
      << "the wheel's awards arrive";
  EXPECT_EQ(ui->CounterTxt->text(), "3");

  int credited = 0;
  for (int spin = 1; spin <= CompassCmd::TotalCount; ++spin) {
    SCOPED_TRACE(spin);
    ASSERT_TRUE(tapped(*ui->StartBtn));
    frames(1);
    ASSERT_TRUE(view->spinning());
    ASSERT_TRUE(eng().runUntil([&] { return ui->TurnLight->c1->selectedIndex() == 0; }, 30 * 12)) << "it stops";
    const auto& prize = CompassCmd::inst().model()->turntableAwardVos.at(static_cast<std::size_t>(view->Aim));
    if (prize) {
      credited += prize->count;
      ASSERT_TRUE(eng().runUntil([&] { return ui->DanChuang->selectedIndex() == 1; }, 30 * 2)) << "the prize shows";
      EXPECT_EQ(ui->Title3->text(), "恭喜抽中" + prize->gift_name);
      ASSERT_TRUE(tapped(*ui->Done));
      frames(1);
      EXPECT_EQ(ui->DanChuang->selectedIndex(), 0);
    }
    EXPECT_FALSE(view->spinning());
    EXPECT_EQ(ui->CounterTxt->text(), std::to_string(CompassCmd::TotalCount - spin));
    EXPECT_EQ(UserInfo::myUserData()->diamond, diamondsBefore + credited);
  }
  EXPECT_FALSE(ui->StartBtn->touchable()) << "the spins are used up";
  ASSERT_TRUE(eng().runUntil([&] { return StartMapLearnCmd::inst().GetCardScore(kWheelCard) == 3; }, 30 * 10));

  // --- Back to the map, which reads the progress again.
  const std::size_t reads = progressReads();
  ASSERT_TRUE(tapped(*ui->Back1));
  ASSERT_TRUE(eng().runUntil([&] { return !modules().isOpen<CompassUI>() && progressReads() > reads; }, 30 * 10));
  EXPECT_TRUE(modules().isOpen<StartMapLearnUI>());

  bool scored = false;
  for (const auto& [number, score] : storedProgress(kGrade)) scored |= number == kWheelCard && score == 3;
  EXPECT_TRUE(scored) << "the card's score is the three spins";
  int stored = 0;
  for (int tries = 0; tries < 20 && (stored = storedDiamonds()) != diamondsBefore + credited; ++tries) frames(10);
  EXPECT_EQ(stored, diamondsBefore + credited) << "every credited award reached the account";
  EXPECT_GT(credited, 0) << "the seeded draws stop on an award at least once";
}

}  // namespace
