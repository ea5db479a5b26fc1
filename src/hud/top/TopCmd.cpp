/*
 * Gives the game one command object for the HUD: it records the card, lives and reward counts in
 * the shared model and passes display work to the open HUD's view. openView() guards the view
 * calls, so they do nothing while the HUD is closed, but model changes and uploads still happen.
 * Rewards go through SetMoney, which queues an upload and takes the new balance from the server's
 * reply. For flying coins and floating scores, a zero position stands for "not given".
 */
#include "hud/top/TopCmd.h"

#include <memory>
#include <utility>

#include "content/ConstInfo.h"
#include "exercises/QAndACardCmd.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "exercises/WordCardTopicCmd.h"
#include "framework/sound/SoundMgr.h"
#include "framework/ui/TovikString.h"
#include "framework/ui/UIManager.h"
#include "framework/utils/ClampedCast.h"
#include "framework/utils/UtilsWorldUI.h"
#include "hud/top/TopUI.h"
#include "hud/top/TopView.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/gui/UIElements.h"
#include "server/api/NetDefine.h"
#include "server/api/UserInfo.h"
#include "server/api/UpdateUserDiamondQueue.h"
#include "server/api/catalogue/UpdateUserDiamondRequest.h"
#include "world/effects/CoinEffect.h"
#include "world/overlays/Parachute.h"
#include "world/overlays/Railing.h"
#include "world/overlays/ShootMonster.h"

using Vesk::API::UpdateUserDiamondRequest;
using Vesk::API::UpdateUserDiamondResponse;

namespace {

constexpr glm::vec2 kScoreResultPos{1173.0f, 254.0f};   // where a score result floats without a start

// The view of the open HUD window; null while the HUD is closed (a closed window may keep its view).
TopView* openView() {
  TopView* view = TopCmd::inst().getSource<TopView>();
  return view && view->m_view && view->m_view->isOpen() ? view : nullptr;
}

glm::vec2 positionOf(const gui::UIObject* object) {
  // No object gives (0, 0), which AddCoin in turn reads as no end given.
  return object ? glm::vec2(object->x(), object->y()) : glm::vec2(0.0f);
}

}  // namespace

TopCmd& TopCmd::inst() {
  // The reset empties instance but leaves registered as it is, and the next inst() makes a new
  // object. A reference kept across a reset would dangle, so callers should ask inst() each time.
  static std::unique_ptr<TopCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<TopCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

// ---- card and spoken answers ----------------------------------------------

void TopCmd::SetWord(ContentRef<WordData> wordData, ContentRef<MapNode> cardVo) {
  TopModel* m = model();
  // The spoken results belong to one card, so they are cleared before the new one is stored. A
  // sentence or course set earlier stays in the model; SetSentence and SetCourse work the same
  // way.
  m->iseDatas.clear();
  m->CurrentWord = std::move(wordData);
  m->CurrentCard = std::move(cardVo);
}

void TopCmd::SetSentence(ContentRef<PhraseData> phraseData, ContentRef<MapNode> cardVo) {
  TopModel* m = model();
  m->iseDatas.clear();
  m->CurrentSentence = std::move(phraseData);
  m->CurrentCard = std::move(cardVo);
}

void TopCmd::SetCourse(ContentRef<CoursewareData> courseData, ContentRef<MapNode> cardVo) {
  TopModel* m = model();
  m->iseDatas.clear();
  m->CurrentCourse = std::move(courseData);
  m->CurrentCard = std::move(cardVo);
}

void TopCmd::AddIseData(bool result, float score, std::string resTxt, const std::any& urlObj, std::string sourceUrl) {
  model()->AddIseData(result, score, std::move(resTxt), urlObj, std::move(sourceUrl));
}

void TopCmd::SaveData() { model()->SaveData(); }

// ---- lives and the enemy ----------------------------------------------------

void TopCmd::SetDecreaseLife(float life, float totalLife) {
  // Each of these commands gets the same pair as the model, so another card or overlay that needs
  // the lives must be added to this list.
  ShootMonsterCmd::inst().SetDecreaseLife(life, totalLife);
  ParachuteCmd::inst().SetDecreaseLife(life, totalLife);
  RailingCmd::inst().SetDecreaseLife(life, totalLife);
  WordCardTopicCmd::inst().SetDecreaseLife(life, totalLife);
  QAndACardCmd::inst().SetDecreaseLife(life, totalLife);
  ShortSentenceCardCmd::inst().SetDecreaseLife(life, totalLife);
  TopModel* m = model();
  m->CurrentLife = life;
  m->TotalLife = totalLife;
  refresh();
}

int TopCmd::GetLife() { return ClampedCast<int>(model()->CurrentLife); }

void TopCmd::AddLife(int num) {
  if (TopView* view = openView()) view->AddLife(num);
}

void TopCmd::SetLifeVisible(int index) {
  if (TopView* view = openView()) view->SetLifeVisible(index);
}

void TopCmd::SetEnmeyLife(float life, bool visible) {
  TopModel* m = model();
  m->EnemyLife = life;
  m->IsEnemyBloodVisible = visible;
  refresh();
}

void TopCmd::PLayBlood() {
  if (TopView* view = openView()) view->PLayBlood();
}

// ---- coins and diamonds -------------------------------------------------------

int TopCmd::IsCoinFull() {
  auto& user = UserInfo::myUserData();
  if (!user || user->gold < Rate) return 0;
  // Changes whole lots of Rate gold into diamonds, in the local user data only. If Rate were 100,
  // 250 gold would give 2 diamonds and leave 50. Without a user or a full lot, the check above has
  // already returned 0 with nothing changed.
  const int made = user->gold / Rate;
  user->gold -= made * Rate;
  user->diamond += made;
  return made;
}

void TopCmd::AddCoin(glm::vec3 start, int num, std::function<void()> callback) {
  // The zero end makes the overload below look up the HUD's coin counter as the target.
  AddCoin(Utils::Vector3ToUIPos(start, 0), glm::vec2(0.0f), num, std::move(callback));
}

void TopCmd::AddCoin(glm::vec2 start, glm::vec2 end, int num, std::function<void()> callback) {
  model()->CoinNum += num;
  SoundMgr::Instance().PLaySoundEffect("Effects/cjb", 1);
  // The upload is queued before any coin flies, so the reward depends neither on the animation nor
  // on the HUD being open.
  SetMoney(0, num);
  // Nothing lands when num is zero or less, so the callback is not called then.
  if (num <= 0) return;

  // One arrival hook for every coin: the first to land calls back, once.
  auto arrival = std::make_shared<std::function<void()>>(std::move(callback));
  auto landed = [arrival] {
    if (!*arrival) return;
    // The shared function is emptied before the call, so a coin that lands while the callback runs
    // cannot start it again.
    auto call = std::move(*arrival);
    *arrival = nullptr;
    call();
  };
  if (end == glm::vec2(0.0f)) {
    // The coin counter is the HUD's: with the HUD closed no coin has anywhere to go, and the caller,
    // which waits for the first landing, is called back in the next frame instead.
    TopView* view = openView();
    gui::UIObject* icon = view ? view->GetCoinUI() : nullptr;
    if (!icon) {
      core::Dispatcher::main().post(landed);
      return;
    }
    end = positionOf(icon);
  }
  for (int i = 0; i < num; ++i) std::make_shared<CoinEffect>(start, end, landed)->start();
}

void TopCmd::SetMoney(int diamond, int coin) {
  m_diamond = diamond;
  m_coin = coin;
  // The request takes the coins first and the diamonds second, the reverse of this method's own
  // order. Both are amounts to add, not new totals.
  auto request = std::make_shared<UpdateUserDiamondRequest>(coin, diamond);
  request->OnConnectSuccessed.add([](const UpdateUserDiamondResponse& reply) {
    // Any other code leaves the local balance as it was, and no redraw is asked for.
    if (reply.code != 200) {
      TovikString::showAsToast(core::format("提交钻石失败 {0}", reply.code));
      core::Log::error(core::format("[ConnectSuccessed] UpdateUserGoldDiamond Unknown Error, Code {0}", reply.code));
      return;
    }
    SoundMgr::Instance().PLaySoundEffect("Effects/pt4", 1);
    if (auto& user = UserInfo::myUserData()) {
      // The server's totals replace the local figures, including what IsCoinFull or
      // DecreaseDiamond changed in the meantime.
      user->gold = reply.data.gold;
      user->diamond = reply.data.diamond;
    }
    TopCmd::inst().refresh();
  });
  request->OnConnectFailed.add([](int code, const std::string& msg) {
    TovikString::showAsToast(NetDefine::FailureText(code, "提交钻石失败 {0}"));
    core::Log::error(core::format("[ConnectFailed] UpdateUserGoldDiamond code {0} msg {1}", code, msg));
  });
  // One upload at a time: each reply then holds every earlier amount, and the last one shown is the newest.
  Vesk::API::UpdateUserDiamondQueue::Instance().Send(std::move(request));
}

void TopCmd::SetDiamond(int DiamondNum) {
  // The argument is the amount gained, not a total. Zero ends here, with no upload and no effect.
  model()->DiamondNum += DiamondNum;
  if (DiamondNum == 0) return;
  SetMoney(DiamondNum, 0);
  if (TopView* view = openView()) view->SetDiamondUIEffect();
}

void TopCmd::DecreaseDiamond(int num) {
  // Lowers only the local balance and uploads nothing; the next successful SetMoney reply
  // overwrites it.
  if (auto& user = UserInfo::myUserData()) user->diamond -= num;
  refresh();
}

int TopCmd::GetCoin() { return model()->CoinNum; }
int TopCmd::GetDiamond() { return model()->DiamondNum; }
int TopCmd::GetGift() { return model()->GiftNum; }

glm::vec2 TopCmd::GetCoinPos() {
  TopView* view = openView();
  return positionOf(view ? view->GetCoinUI() : nullptr);
}

glm::vec2 TopCmd::GetDiamondPos() {
  TopView* view = openView();
  return positionOf(view ? view->GetDaimondUI() : nullptr);
}

// ---- score result, titles and the view -------------------------------------

void TopCmd::ShowScoreResult(float score, glm::vec3 start) {
  // Only x decides whether a start was given: (0, 5, 2) counts as none, and the result then
  // appears at kScoreResultPos.
  const glm::vec2 at = start.x == 0 ? glm::vec2(0.0f) : Utils::Vector3ToUIPos(start, 0);
  ShowScoreRes(static_cast<float>(ClampedCast<int>(score)), at);
}

void TopCmd::ShowScoreRes(float score, glm::vec2 start) {
  if (ViewCom::UI_FenShuRongQi* earlier = Score.get()) earlier->dispose();
  // Cleared before the new result is created, so that a failed creation leaves no handle to the
  // old one.
  Score = {};
  const std::string level = ConstInfo::GetScoreLevel(score);
  if (ViewCom::UI_FenShuRongQi* result = ViewCom::UI_FenShuRongQi::CreateInstance()) {
    UIManager::Instance().add(result, EUIDepth::top);
    Score = result;
    const glm::vec2 at = start == glm::vec2(0.0f) ? kScoreResultPos : start;
    result->setXY(at.x, at.y);
    if (result->t0) {
      // A later score may dispose this result before its animation ends, so the end hook holds it
      // weakly and does nothing if it is gone. Without the animation, the result stays until the
      // next score replaces it.
      core::WeakRef<ViewCom::UI_FenShuRongQi> shown(result);
      result->t0->play([shown] {
        ViewCom::UI_FenShuRongQi* done = shown.get();
        if (!done) return;
        UIManager::Instance().remove(done);
        done->dispose();
      });
    }
    // The text shown is the level's name, not the number.
    if (result->Score && result->Score->Num) result->Score->Num->setText(level);
  }
  core::Log::debug(core::format("score:{0}  text:{1}", score, level));
}

void TopCmd::SetCardTips(std::string contentEN, std::string contentCN, glm::vec3 pos, bool boo) {
  // With the HUD closed the tip is dropped, not kept for the next opening.
  TopView* view = openView();
  if (!view) return;
  view->SetCardTips(contentEN, contentCN, Utils::Vector3ToUIPos(pos, 0), boo);
}

void TopCmd::StartCountDown() {
  if (TopView* view = openView()) view->StartCountDown();
}

void TopCmd::BackMap() {
  if (TopView* view = openView()) view->onBackClick();
}

void TopCmd::CLoseGameUI(const ModuleType& type) {
  // Only the open HUD's view can carry this out; with the HUD closed the request is dropped.
  if (TopView* view = openView()) view->OpenUIWithCloseOtherUI(type);
}
