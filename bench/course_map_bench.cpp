// Cost of the course map window's layout pass while the child scrolls: the
// view's CaculateShowItem (level buttons dropped and built within their
// reach of the screen, each placed and given its face, the four background
// tiles from the one left of the screen through the UI pool, the unit
// labels near the screen and the end label) on a map of 300 cards over 40
// background tiles with six unit borders, scrolled across the whole map in
// 1,000 steps (GameMap's scroll fraction i / 999). Against a floor measured
// in the same run: a plain loop of the same arithmetic (the same scroll
// positions, the same visibility tests with the same margins on the same
// 300 card positions, the 40 tile positions and the unit labels), writing
// into plain arrays.
//
// The map is made as the course map tests make it: the ViewCom package, a
// loopback server that serves the grade's map package, the tiles and the
// child's progress, the screen turned to landscape. A scroll step raises
// both onScroll and onScrollEnd, each of which lays the map out; the
// window's scroll handlers are taken off so that each step lays it out
// once, and only that call is timed. Before timing, one sweep with frames
// in between brings every tile's picture into the loader's store, as on a
// map the child has already looked across.
// Prints the time of one call and of one floor step and the ratio; the
// machines are shared, so the ratio is the figure to compare.

#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "content/ContentRecordJson.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNodeContent.h"
#include "content/MapProfile.h"
#include "content/icons/LoadTexture2LoaderTask.h"
#include "framework/device/ScreenService.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/LoadingManager.h"
#include "missions/StartMapLearnUI.h"
#include "missions/StartMapLearnView.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "server/api/AppConfig.h"
#include "server/api/UserInfo.h"
#include "support/LoopbackServer.h"
#include "support/PackageBuilder.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kGrade = 10;
constexpr int kCards = 300;
constexpr int kTiles = 40;
constexpr int kBorders = 6;      // the most the labels show
constexpr int kSteps = 1000;
constexpr int kPlayed = 150;     // cards with stars; the next one is open without a score
constexpr int kSweeps = 5;
// One tile is the reference width (1024) over the map's scale of one half.
constexpr int kMapWidth = kTiles * 2048;

const std::filesystem::path kTileFixtures =
    std::filesystem::path(__FILE__).parent_path() / "../tests/fixtures/coursemap/mapbg";

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The kinds of card a unit goes through, repeated along the map.
const MapNodeType kKinds[] = {MapNodeType::Word,      MapNodeType::Word,        MapNodeType::Phrase,
                              MapNodeType::Word,      MapNodeType::Phrase,      MapNodeType::Translation,
                              MapNodeType::Scene,     MapNodeType::RolePlay,    MapNodeType::Turntable,
                              MapNodeType::Challenge, MapNodeType::Ability,     MapNodeType::Store};

MapProfile makeMap() {
  MapProfile map;
  map.id = kGrade;
  map.width = kMapWidth;
  for (int t = 0; t < kTiles; ++t) map.backgrounds.push_back("bench_" + std::to_string(t + 1));
  for (int u = 0; u < kBorders; ++u) map.unitOffsets.push_back((u + 1) * kMapWidth / (kBorders + 1));
  for (int i = 0; i < kCards; ++i) {
    MapNode& node = map.nodes.emplace_back();
    node.type = kKinds[i % std::size(kKinds)];
    node.unit = 1 + i * (kBorders + 1) / kCards;
    node.id = 20001 + i;
    node.index = i + 1;
    node.pos = {(static_cast<float>(i) + 0.5f) * kMapWidth / kCards, i % 2 ? 1100.0f : 700.0f};
    if (node.type == MapNodeType::Word) {
      auto word = std::make_unique<MapNodeContentWord>();
      word->data.en = "word" + std::to_string(node.index);
      node.content = std::move(word);
    } else if (node.type == MapNodeType::Phrase) {
      auto phrase = std::make_unique<MapNodeContentPhrase>();
      phrase->data.en = "Phrase number " + std::to_string(node.index);
      node.content = std::move(phrase);
    }
  }
  return map;
}

std::string progressReply() {
  std::string list;
  for (int card = 1; card <= kPlayed + 1; ++card)
    list += (list.empty() ? "" : ",") + std::string(R"({"id":)") + std::to_string(card) +
            R"(,"app_user_id":7,"grade":10,"card":)" + std::to_string(card) +
            R"(,"total_star":)" + std::to_string(card > kPlayed ? 0 : 1 + card % 9) + "}";
  return R"({"code":200,"msg":"m","data":[)" + list + "]}";
}

float fraction(int step) { return static_cast<float>(step) / (kSteps - 1); }

/// The course map window open in landscape on the bench's map, laid out once per scroll step.
struct World {
  TempFolder data;
  TempFolder temporary;
  LoopbackServer server;
  std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>();
  StartMapLearnView* view = nullptr;
  ViewCom::UI_GameMap* map = nullptr;
  bool ready = false;

  World() {
    if (!gui::UIPackage::addPackage("UI/ViewCom")) return;
    ViewCom::ViewComBinder::BindAll();
    engine::AppEnvironment::setPersistentDataPath(data.path());
    engine::AppEnvironment::setTemporaryCachePath(temporary.path());
    AppConfig::Configure(server.baseUrl(), "", server.baseUrl() + "/store/");
    const std::string tile = readFile(kTileFixtures / "cm_1.png");
    for (int t = 0; t < kTiles; ++t)
      server.reply("GET", "/store/mapbg/bench_" + std::to_string(t + 1) + ".png", 200, tile,
                   {{"Content-Type", "image/png"}});
    server.reply("GET", "/api/v1/course_progress", 200, progressReply());
    server.reply("GET", "/store/android2018/map104001/map" + std::to_string(kGrade) + ".ab", 200,
                 PackageBuilder()
                     .add("map" + std::to_string(kGrade), "data", "map.json",
                          ContentRecordJson::MapProfileToText(makeMap()), "MapProfile")
                     .build(),
                 {{"Content-Type", "application/octet-stream"}});

    bool turned = false;
    ScreenService::Instance().SetScreenOrientation(engine::ScreenOrientation::LandscapeLeft,
                                                   [&turned] { turned = true; });
    if (!eng->runUntil([&] { return turned; }, 60)) return;
    eng->runFrames(1);
    bool answered = false, loaded = false;
    KnowledgeLibrary::InitCard(kGrade, [&](bool ok) {
      answered = true;
      loaded = ok;
    });
    if (!eng->runUntil([&] { return answered; }) || !loaded) return;

    // The first-run tour would take the map over while it is scrolled: this
    // child has had it.
    const auto& user = UserInfo::myUserData();
    engine::Settings::setString(std::string("Card_GuideAni") + (user ? user->phone : std::string()), "guided");

    ModulesManager::instence().open<StartMapLearnUI>();
    auto* window = ModulesManager::instence().getModule<StartMapLearnUI>();
    if (!window) return;
    view = dynamic_cast<StartMapLearnView*>(window->m_Iview.get());
    if (!view || !window->UI_StartMapLearn || !window->UI_StartMapLearn->GameMap) return;
    map = window->UI_StartMapLearn->GameMap;
    if (!eng->runUntil([&] { return server.requestCount("/api/v1/course_progress") >= 1 &&
                                    LoadingManager::Instance().loadingCom() == nullptr; }, 30 * 30))
      return;
    eng->runFrames(1);
    if (view->model()->courseProgressVos.size() != kPlayed + 1) return;

    map->onScroll().clear();
    map->onScrollEnd().clear();
    for (int i = 0; i < kSteps; ++i) {
      map->setScrollPercX(fraction(i), false);
      view->CaculateShowItem();
      eng->step();
    }
    ready = eng->runUntil([] { return LoadTexture2LoaderTask::textures.size() >= kTiles; }, 30 * 60);
  }

  ~World() {
    ModulesManager::instence().closeAll();
    eng.reset();
  }
};

void BM_CaculateShowItem(benchmark::State& state) {
  World world;
  if (!world.ready) {
    state.SkipWithError("the course map did not open with its progress and tiles");
    return;
  }
  StartMapLearnView& view = *world.view;
  ViewCom::UI_GameMap& map = *world.map;
  std::set<int> everBuilt;
  std::size_t built = 0;
  for (auto _ : state) {
    Clock::duration spent{};
    for (int i = 0; i < kSteps; ++i) {
      map.setScrollPercX(fraction(i), false);
      const Clock::time_point start = Clock::now();
      view.CaculateShowItem();
      spent += Clock::now() - start;
      built += view.uI_Gkbtns.size();
      for (const auto& [id, button] : view.uI_Gkbtns) everBuilt.insert(id);
    }
    state.SetIterationTime(std::chrono::duration<double>(spent).count());
  }
  if (everBuilt.empty()) {
    state.SkipWithError("no level button was ever built");
    return;
  }
  state.counters["buttons per step"] = static_cast<double>(built) / (static_cast<double>(state.iterations()) * kSteps);
  state.counters["cards built"] = static_cast<double>(everBuilt.size());
}

void BM_FloorPlainLayout(benchmark::State& state) {
  World world;
  if (!world.ready) {
    state.SkipWithError("the course map did not open with its progress and tiles");
    return;
  }
  const StartMapLearnView& view = *world.view;
  const MapProfile& profile = *KnowledgeLibrary::MapData();
  const float unit = view.CurrentScale * view.ReferCoeff;
  const float offsetX = view.MapOffsetX;
  const float signReach = view.SignSafetyOffsetLine;
  const float unitReach = view.UnitSafetyOffsetLine;
  const float tileWidth = view.CurrentWidth;
  const float rootWidth = gui::UIRoot::inst().width();
  const float maxScroll = world.map->maxScroll().x;
  float labelWidth = 0;
  if (!view.uI_Units.empty()) labelWidth = view.uI_Units.front()->width();

  std::vector<glm::vec2> cards;
  for (const MapNode* card : KnowledgeLibrary::MapNodeArr()) cards.push_back(card->pos);
  const int tiles = static_cast<int>(profile.backgrounds.size());
  const int borders = std::min(static_cast<int>(profile.unitOffsets.size()), kBorders);
  std::vector<float> unitOffsets(profile.unitOffsets.begin(), profile.unitOffsets.end());
  const float endX = profile.width * view.ReferCoeff * view.CurrentScale;

  std::vector<glm::vec2> placed(cards.size());
  std::vector<char> shown(cards.size(), 0);
  std::vector<float> tileX(4);
  std::vector<float> labelX(kBorders + 1);
  std::size_t live = 0;      // cards placed and still within reach, as the view's built buttons
  std::size_t visible = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kSteps; ++i) {
      const float scroll = std::clamp(fraction(i), 0.0f, 1.0f) * maxScroll;
      const float left = scroll - offsetX;
      auto near = [&](float x, float margin) {
        const float a = -scroll + x + offsetX;
        return -margin < a && a < rootWidth + margin;
      };
      for (std::size_t c = 0; c < cards.size(); ++c)
        if (shown[c] && !near(placed[c].x, signReach)) shown[c] = 0, --live;
      for (std::size_t c = 0; c < cards.size(); ++c) {
        if (cards[c].x == 0 || !near(cards[c].x * unit, signReach)) continue;
        placed[c] = {cards[c].x * unit + offsetX, cards[c].y * unit};
        if (!shown[c]) shown[c] = 1, ++live;
      }
      visible += live;
      const int first = std::max(static_cast<int>(std::ceil(left / tileWidth)) - 1, 0);
      for (int t = first; t <= first + 3 && t < tiles; ++t) tileX[t - first] = t * tileWidth + offsetX;
      int labels = 0;
      for (int u = 0; u < borders; ++u) {
        const float x0 = unitOffsets[u] * unit;
        if (left - unitReach <= x0 && x0 <= left + rootWidth + unitReach)
          labelX[labels++] = offsetX + x0 - labelWidth / 2 * unit;
      }
      labelX[labels] = endX - labelWidth / 2 * view.CurrentScale;
      benchmark::DoNotOptimize(placed.data());
      benchmark::DoNotOptimize(tileX.data());
      benchmark::DoNotOptimize(labelX.data());
      benchmark::ClobberMemory();
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["buttons per step"] =
      static_cast<double>(visible) / (static_cast<double>(state.iterations()) * kSteps);
}

BENCHMARK(BM_CaculateShowItem)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kSweeps);
BENCHMARK(BM_FloorPlainLayout)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kSweeps * 20);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  reporter.printRatio("BM_CaculateShowItem", "BM_FloorPlainLayout", "one CaculateShowItem (300 cards, 40 tiles)",
                      "floor (the same positions and visibility tests in a plain loop)", kSteps);
  return 0;
}
