// The coin-to-diamond effect against a loopback account server: too few
// coins end it at once (false, the diamond gone, nothing sent); otherwise
// the diamond fills while coins fly into it, leaves for the counter only
// after the last coin has landed, and on arrival sends both uploads (the
// diamonds made, then the coins spent); a pause during the fill launches no
// coin and still ends in exactly one arrival.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "framework/ui/UIManager.h"
#include "framework/utils/UtilsText.h"
#include "hud/top/TopCmd.h"
#include "platform/core/KeepAlive.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "server/api/AppConfig.h"
#include "server/api/UserInfo.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "support/LoopbackServer.h"
#include "world/effects/DiamondLevelUpEffect.h"

namespace {

constexpr const char* kUploadPath = "/api/v1/user/diamond_gold";
const glm::vec2 kCoinIcon{300, 60}, kDiamondIcon{700, 60};

std::string totals(int gold, int diamond) {
  return R"({"code":200,"msg":"m","data":{"gold":)" + std::to_string(gold) + R"(,"diamond":)" +
         std::to_string(diamond) + "}}";
}

class DiamondLevelUp : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    AppConfig::Configure(server.baseUrl(), "", server.baseUrl() + "/store/");
    Utils::seedRandom(5);
  }
  void logInWith(int gold) {
    UserInfo::myUserData().emplace();
    UserInfo::myUserData()->gold = gold;
    UserInfo::myUserData()->diamond = 3;
  }
  static std::vector<gui::UIObject*> onTop(const char* item) {
    std::vector<gui::UIObject*> found;
    const std::string url = gui::UIPackage::getItemURL("ViewCom", item);
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (!child->isDisposed() && child->resourceURL() == url) found.push_back(child);
    return found;
  }
  static glm::vec2 centre() { return {gui::UIRoot::inst().width() * 0.5f, gui::UIRoot::inst().height() * 0.5f}; }
  /// The (diamond, gold) amounts of every upload, in order of arrival.
  std::vector<std::pair<int, int>> uploads() const {
    std::vector<std::pair<int, int>> sent;
    for (const auto& r : server.requests())
      if (r.path == kUploadPath) {
        EXPECT_EQ(r.method, "PUT");
        auto body = nlohmann::json::parse(r.body);
        sent.emplace_back(body.at("diamond").get<int>(), body.at("gold").get<int>());
      }
    return sent;
  }

  LoopbackServer server;
};

TEST_F(DiamondLevelUp, TooFewCoinsEndAtOnceWithFalseAndNothingSent) {
  for (int gold : {0, 499}) {
    SCOPED_TRACE(gold);
    logInWith(gold);
    auto effect = std::make_shared<DiamondLevelUpEffect>(kCoinIcon, kDiamondIcon);
    ASSERT_EQ(onTop("钻石mc").size(), 1u) << "the diamond shows as soon as the effect is made";
    EXPECT_EQ(glm::vec2(onTop("钻石mc").front()->x(), onTop("钻石mc").front()->y()), centre());

    auto done = effect->Start();
    effect.reset();
    ASSERT_TRUE(done->isDone()) << "already complete when returned";
    EXPECT_FALSE(done->value());
    EXPECT_TRUE(onTop("钻石mc").empty());
    EXPECT_EQ(UserInfo::myUserData()->gold, gold);
    EXPECT_EQ(UserInfo::myUserData()->diamond, 3);
    frames(40);
    EXPECT_TRUE(onTop("CoinGroup").empty());
    EXPECT_EQ(core::KeepAlive::count(), 0u);
  }
  EXPECT_TRUE(uploads().empty());
}

TEST_F(DiamondLevelUp, TheDiamondFillsLeavesAfterTheLastCoinAndUploadsBoth) {
  logInWith(1250);   // two diamonds, 250 coins left
  server.replySequence("PUT", kUploadPath, {LoopbackServer::Reply(200, totals(1250, 5)),
                                            LoopbackServer::Reply(200, totals(250, 5))});
  auto made = std::make_shared<DiamondLevelUpEffect>(kCoinIcon, kDiamondIcon);
  std::weak_ptr<DiamondLevelUpEffect> effect = made;
  auto done = made->Start();
  made.reset();
  EXPECT_EQ(UserInfo::myUserData()->gold, 250) << "converted on this device at once";
  EXPECT_EQ(UserInfo::myUserData()->diamond, 5);
  ASSERT_EQ(onTop("钻石mc").size(), 1u);
  auto* diamond = dynamic_cast<gui::UIComponent*>(onTop("钻石mc").front());
  ASSERT_NE(diamond, nullptr);
  auto* fill = dynamic_cast<gui::UIImage*>(diamond->getChild("DiamondAni"));
  ASSERT_NE(fill, nullptr);

  // The fill: one coin leaves every frame for a second (none can land before its 20th frame) while the
  // diamond fills; it stays in the middle for as long as any coin is out.
  int framesRun = 0;
  float lastFill = 0;
  for (;;) {
    frames(1);
    ++framesRun;
    ASSERT_LT(framesRun, 120);
    auto held = effect.lock();
    ASSERT_TRUE(held);
    if (framesRun < 20) {
      EXPECT_EQ(held->CoinCounter, framesRun);
    }
    if (framesRun < 30) {
      EXPECT_GT(fill->fillAmount(), lastFill) << "frame " << framesRun;
      lastFill = fill->fillAmount();
    }
    if (held->CoinCounter == 0) break;
    EXPECT_EQ(glm::vec2(diamond->x(), diamond->y()), centre()) << "coins still out in frame " << framesRun;
  }
  EXPECT_EQ(fill->fillAmount(), 1.0f);
  EXPECT_GE(framesRun, 50) << "the last coin leaves at the fill's end and flies 20 frames or more";
  EXPECT_TRUE(uploads().empty());

  // The move: 1 s from the middle to the counter, from the frame the last coin came in; then both uploads.
  EXPECT_NE(glm::vec2(diamond->x(), diamond->y()), centre());
  frames(15);
  const float t = 16.0f / 30.0f;
  EXPECT_NEAR(diamond->x(), centre().x + (kDiamondIcon.x - centre().x) * t, 1);
  EXPECT_NEAR(diamond->y(), centre().y + (kDiamondIcon.y - centre().y) * t, 1);
  EXPECT_FALSE(done->isDone());
  ASSERT_TRUE(eng().runUntil([&] { return done->isDone(); }, 30));
  EXPECT_TRUE(done->value());
  EXPECT_TRUE(onTop("钻石mc").empty());
  EXPECT_EQ(TopCmd::inst().GetDiamond(), 2);
  ASSERT_TRUE(eng().runUntil([&] { return uploads().size() == 2 && UserInfo::myUserData()->gold == 250; }));
  const std::vector<std::pair<int, int>> expected{{2, 0}, {0, -1000}};
  EXPECT_EQ(uploads(), expected);
  EXPECT_EQ(core::KeepAlive::count(), 0u);
  EXPECT_TRUE(effect.expired());
}

TEST_F(DiamondLevelUp, APauseDuringTheFillLaunchesNoCoinAndTheDiamondArrivesOnce) {
  logInWith(500);
  server.reply("PUT", kUploadPath, 200, totals(0, 4));
  auto made = std::make_shared<DiamondLevelUpEffect>(kCoinIcon, kDiamondIcon);
  std::weak_ptr<DiamondLevelUpEffect> effect = made;
  auto done = made->Start();
  made.reset();
  auto* diamond = onTop("钻石mc").front();

  frames(10);
  engine::Time::setTimeScale(0);   // the exit popup
  const int launched = static_cast<int>(onTop("CoinGroup").size());
  EXPECT_GT(launched, 0);
  frames(40);
  EXPECT_TRUE(onTop("CoinGroup").empty()) << "the coins out fly on real time and land";
  ASSERT_FALSE(effect.expired());
  EXPECT_EQ(effect.lock()->CoinCounter, 0);
  EXPECT_EQ(glm::vec2(diamond->x(), diamond->y()), centre()) << "the fill has not ended: no move";
  EXPECT_FALSE(done->isDone());
  EXPECT_TRUE(uploads().empty());

  engine::Time::setTimeScale(1);
  frames(1);
  EXPECT_FALSE(onTop("CoinGroup").empty()) << "the fill goes on, and so do the coins";
  for (int f = 0; f < 120 && !effect.expired() && effect.lock()->CoinCounter > 0; ++f) {
    EXPECT_EQ(glm::vec2(diamond->x(), diamond->y()), centre()) << "coins still out " << f << " frames on";
    frames(1);
  }
  ASSERT_TRUE(eng().runUntil([&] { return done->isDone(); }, 150));
  EXPECT_TRUE(done->value());
  ASSERT_TRUE(eng().runUntil([&] { return uploads().size() >= 2 && UserInfo::myUserData()->diamond == 4; }));
  frames(120);   // long enough for a second arrival, were there one
  const std::vector<std::pair<int, int>> once{{1, 0}, {0, -500}};
  EXPECT_EQ(uploads(), once);
  EXPECT_EQ(TopCmd::inst().GetDiamond(), 1);
}

}  // namespace
