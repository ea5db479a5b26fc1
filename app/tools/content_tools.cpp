// The content team's tools as one small executable; each runs in a scene
// of its own, as in the editor, with real time at 30 frames a second:
//
//   content_tools check  [--grade G] [--semester S] [--unit U] [--single NAME]
//       CheckCourseware: loads the courseware documents of the course from
//       the content store one after another and logs which load completely.
//       Ends after "Check Over!!!"; a single document stays loaded until
//       the tool is stopped.
//   content_tools check --map G
//       The lessons of the courseware cards of grade G's course map, one
//       after another through the courseware player the game modes use:
//       each is opened by its card, logged as "{path} LoadSuccessed" or
//       "{path} LoadFailed", and unloaded. Ends after "Check Over!!!" with
//       status 1 when the map or any lesson failed.
//   content_tools layout
//       EditorUIData: presses "保存" once and ends; the nine layout files
//       are in the persistent data folder.
//   content_tools cards --keys F1,F2,... [--grade 10] [--pictures DIR] [--short-link URL]
//       CardDataExport: presses the function keys in one frame and ends when
//       every face is saved. The short-link address of the scan links is
//       GAME_CARD_SHORT_LINK unless given.
//   content_tools api --click CAPTION,... [--type FIELD=TEXT,...] [--frames 300]
//       APITest, the server API test screen: types into its input fields
//       (0-based, in drawing order) and clicks the buttons of those
//       captions, in one frame, then runs the frames; the replies go to the
//       log. The server is the one the settings name (GAME_API_ROOT) and
//       the login the one the game's settings file (GAME_SETTINGS_FILE)
//       holds. Ends after --frames frames, 300 (ten seconds) unless given.
//   content_tools snapshot-human [--type b] [--count 10] [--index 1]
//       SnapshotHuman: photographs the figures {type}{index}, ... into
//       "{root}/human/{type}"; ends after the last "... Snapshot Over".
//   content_tools snapshot-animal [--index 0]
//       SnapshotAnimal: photographs the animals from the one at --index on
//       into "{root}/niren".
//   content_tools snapshot-courseware --single NAME [--page 3] [--enable-page 1]
//       SnapshotCourseware: plays the document and saves screenshots of its
//       frames into "{root}/NAME/{1..page}"; ends after "NAME Snapshot Over!!!".
//   The snapshot root is GAME_SNAPSHOT_ROOT (or "snapshot_root" of the
//   config file), else "snapshot" in the persistent data folder. A figure or
//   document that cannot be loaded ends the tool with status 1.
//
// Every tool also stops on a signal or, with --frames N, after N frames.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/KnowledgeLibrary.h"
#include "content/MapNodeContent.h"
#include "content/tools/CardDataExport.h"
#include "content/tools/CardFaceTasks.h"
#include "content/tools/CheckCourseware.h"
#include "content/tools/EditorUIData.h"
#include "courseware/CoursewarePlayer.h"
#include "courseware/CoursewareTimeline.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "framework/profiler/DevGui.h"
#include "framework/tasks/TaskService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Input.h"
#include "platform/engine/Settings.h"
#include "platform/engine/SqliteSettingsStore.h"
#include "platform/engine/Camera.h"
#include "platform/render/CanvasFrameReader.h"
#include "server/apitest/APITest.h"
#include "world/snapshot/SnapshotAnimal.h"
#include "world/snapshot/SnapshotCourseware.h"
#include "world/snapshot/SnapshotHuman.h"

namespace {

std::atomic<bool> g_stop{false};

void onSignal(int) { g_stop = true; }

struct Arguments {
  std::string tool;
  std::map<std::string, std::string> options;   // "--name value"

  std::optional<std::string> get(const std::string& name) const {
    auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    return it->second;
  }
  int number(const std::string& name, int fallback) const {
    auto value = get(name);
    return value ? std::atoi(value->c_str()) : fallback;
  }
};

std::optional<Arguments> parse(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  Arguments args;
  args.tool = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::string name = argv[i];
    if (name.rfind("--", 0) != 0 || i + 1 >= argc) return std::nullopt;
    args.options[name.substr(2)] = argv[++i];
  }
  return args;
}

std::optional<engine::Key> functionKey(const std::string& name) {
  static const std::map<std::string, engine::Key> keys{{"F1", engine::Key::F1}, {"F2", engine::Key::F2},
                                                       {"F3", engine::Key::F3}, {"F4", engine::Key::F4},
                                                       {"F5", engine::Key::F5}, {"F6", engine::Key::F6}};
  auto it = keys.find(name);
  if (it == keys.end()) return std::nullopt;
  return it->second;
}

/// The comma-separated items of `list`, empty ones left out.
std::vector<std::string> items(const std::string& list) {
  std::vector<std::string> out;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) out.push_back(item);
  return out;
}

/// The GUI passes the engine runs in each frame (a layout pass and a drawing pass).
constexpr int kGuiPassesPerFrame = 2;

/// Runs frames with real time until `done` answers true, a signal arrives or maxFrames have run.
void run(engine::Engine& engine, int maxFrames, const std::function<bool(int frame)>& done) {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  for (int frame = 0; !g_stop && (maxFrames < 0 || frame < maxFrames); ++frame) {
    std::this_thread::sleep_until(last + std::chrono::milliseconds(1000 / 30));
    const auto now = clock::now();
    engine.frame(std::chrono::duration<double>(now - last).count());
    last = now;
    if (done(frame)) return;
  }
}

/// The lessons of one course map's courseware cards, opened, logged and unloaded one at a time.
class MapLessonCheck : public core::Object {
 public:
  void start(int grade) {
    core::WeakRef<MapLessonCheck> self(this);
    player.onLoaded.add([self](bool ok) {
      if (auto* check = self.get()) check->onLoaded(ok);
    });
    player.onUnloaded.add([self] {
      if (auto* check = self.get()) check->next();
    });
    KnowledgeLibrary::InitCard(grade, [self, grade](bool ok) {
      auto* check = self.get();
      if (!check) return;
      if (!ok || !KnowledgeLibrary::MapData()) {
        core::Log::error(core::format("grade {0}'s course map could not be loaded", grade));
        check->m_failed = true;
        check->finish();
        return;
      }
      for (const MapNode& node : KnowledgeLibrary::MapData()->nodes)
        if (auto* card = dynamic_cast<const MapNodeContentCourseware*>(node.content.get()))
          check->m_cards.push_back(card->data);
      core::Log::info(core::format("{0}", check->m_cards.size()));
      check->next();
    });
  }

  bool over() const { return m_over; }
  bool failed() const { return m_failed; }

  CoursewarePlayer player;

 private:
  std::string current() const { return CoursewareDocument::DocumentPath(m_cards[m_next - 1].url); }

  void next() {
    if (m_next >= m_cards.size()) {
      finish();
      return;
    }
    player.Open(m_cards[m_next++]);
  }

  void onLoaded(bool ok) {
    if (ok) {
      core::Log::info(core::format("{0} LoadSuccessed", current()));
    } else {
      core::Log::error(core::format("{0} LoadFailed", current()));
      m_failed = true;
    }
    // A document that could not be read has nothing to unload.
    if (!player.Unload()) next();
  }

  void finish() {
    core::Log::info("Check Over!!!");
    m_over = true;
  }

  std::vector<CoursewareData> m_cards;
  std::size_t m_next = 0;
  bool m_failed = false;
  bool m_over = false;
};

int usage() {
  std::cerr << "usage: content_tools check [--grade G] [--semester S] [--unit U] [--single NAME]\n"
               "       content_tools check --map G\n"
               "       content_tools layout\n"
               "       content_tools cards --keys F1,F2,... [--grade 10] [--pictures DIR] [--short-link URL]\n"
               "       content_tools api --click CAPTION,... [--type FIELD=TEXT,...]\n"
               "       content_tools snapshot-human [--type b] [--count 10] [--index 1]\n"
               "       content_tools snapshot-animal [--index 0]\n"
               "       content_tools snapshot-courseware --single NAME [--page 3] [--enable-page 1]\n"
               "       (any of them: --frames N)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Arguments> args = parse(argc, argv);
  if (!args) return usage();
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  engine::EngineOptions options;
  options.realClock = true;
  engine::Engine engine(options);
  const int maxFrames = args->number("frames", -1);
  engine::SceneObject& holder = engine.createObject(args->tool);

  if (args->tool == "check" && args->get("map")) {
    MapLessonCheck check;
    check.start(args->number("map", 0));
    run(engine, maxFrames, [&](int) { return check.over(); });
    return check.over() && !check.failed() ? 0 : 1;
  }

  if (args->tool == "check") {
    auto& check = holder.addComponent<CheckCourseware>();
    check.startGrade = args->number("grade", 1);
    check.startSemester = args->number("semester", 1);
    check.startUnit = args->number("unit", 1);
    check.singleCoursewareName = args->get("single").value_or("");
    const bool single = !check.singleCoursewareName.empty();
    run(engine, maxFrames, [&](int) { return !single && check.coursewareNames.empty(); });
    return 0;
  }

  if (args->tool == "layout") {
    auto& layout = holder.addComponent<EditorUIData>();
    DevGui gui;
    run(engine, maxFrames, [&](int frame) {
      if (frame == 0) gui.click("保存");   // the scene has started; the next pass presses the button
      gui.beginPass();
      layout.onGUI(gui);
      gui.endPass();
      return frame > 0;
    });
    return 0;
  }

  if (args->tool == "cards") {
    std::vector<engine::Key> keys;
    std::stringstream list(args->get("keys").value_or(""));
    for (std::string name; std::getline(list, name, ',');) {
      auto key = functionKey(name);
      if (!key) return usage();
      keys.push_back(*key);
    }
    if (keys.empty()) return usage();
    if (auto pictures = args->get("pictures")) CardPictures::Root = *pictures;
    if (auto link = args->get("short-link")) {
      CardPictures::ShortLinkAddress = *link;
    } else if (const char* fromEnvironment = std::getenv("GAME_CARD_SHORT_LINK")) {
      CardPictures::ShortLinkAddress = fromEnvironment;
    }
    // The faces are captured from frames drawn off screen: this tool opens no window.
    const auto frameReader = render::CanvasFrameReader::install();
    auto& cards = holder.addComponent<CardDataExport>();
    if (auto grade = args->get("grade")) cards.Grade = *grade;
    run(engine, maxFrames, [&](int frame) {
      if (frame == 0) {
        for (engine::Key key : keys) {
          engine.input().press(key);
          engine.input().release(key);
        }
        return false;
      }
      const TaskService& queue = TaskService::Instance();
      return frame > 1 && !queue.task && queue.tasks.empty();
    });
    render::CanvasFrameReader::uninstall(frameReader);
    return 0;
  }

  if (args->tool == "api") {
    const std::vector<std::string> clicks = items(args->get("click").value_or(""));
    std::vector<std::pair<int, std::string>> typing;
    for (const std::string& item : items(args->get("type").value_or(""))) {
      const std::size_t equals = item.find('=');
      // A field is a small number; longer digit runs would overflow the ordinal.
      if (equals == 0 || equals == std::string::npos || equals > 4 || item.find_first_not_of("0123456789") < equals)
        return usage();
      typing.emplace_back(std::atoi(item.substr(0, equals).c_str()), item.substr(equals + 1));
    }
    if (clicks.empty()) return usage();
    // The requests go out with the login the game stored, so this tool reads the game's settings file.
    std::string error;
    if (auto store = engine::SqliteSettingsStore::open(engine::AppEnvironment::settingsFile(), error)) {
      engine::Settings::install(std::move(store));
    } else {
      core::Log::error("[content_tools] settings kept in memory for this run: " + error);
    }
    holder.addComponent<APITest>();
    DevGui gui;
    run(engine, maxFrames < 0 ? 300 : maxFrames, [&](int frame) {
      if (frame == 0) {   // the scene has started: the next pass takes the typing and the clicks
        for (const auto& [field, text] : typing) gui.typeInto(field, text);
        for (const std::string& caption : clicks) gui.click(caption);
      }
      for (int pass = 0; pass < kGuiPassesPerFrame; ++pass) gui.drawAll();
      return false;
    });
    return 0;
  }

  if (args->tool == "snapshot-human" || args->tool == "snapshot-animal") {
    // The tool scene: a camera that films the figure, which stands at the origin.
    engine::SceneObject& cameraObject = engine.createObject("SnapshotCamera");
    cameraObject.transform().setLocalPosition({0.0f, 1.0f, -3.0f});
    auto& camera = cameraObject.addComponent<engine::Camera>();
    FigureSnapshot* tool = nullptr;
    if (args->tool == "snapshot-human") {
      auto& human = holder.addComponent<SnapshotHuman>();
      human.humanType = args->get("type").value_or("b");
      human.humanCount = args->number("count", 10);
      human.humanIndex = args->number("index", 1);
      tool = &human;
    } else {
      auto& animal = holder.addComponent<SnapshotAnimal>();
      animal.animalIndex = args->number("index", 0);
      tool = &animal;
    }
    tool->cropCamera = &camera;
    core::WeakRef<FigureSnapshot> running(tool);
    run(engine, maxFrames, [&](int) { return !running || running->done(); });
    // A run that stopped at a figure it could not load logged why.
    return running && running->done() && !running->failed() ? 0 : 1;
  }

  if (args->tool == "snapshot-courseware") {
    if (!args->get("single")) return usage();
    // The screenshots read frames drawn off screen: this tool opens no window.
    const auto frameReader = render::CanvasFrameReader::install();
    auto& snapshot = holder.addComponent<SnapshotCourseware>();
    snapshot.singleCoursewareName = *args->get("single");
    snapshot.page = args->number("page", 3);
    snapshot.enablePage = args->number("enable-page", 1);
    core::WeakRef<SnapshotCourseware> running(&snapshot);
    run(engine, maxFrames, [&](int) { return !running || running->done(); });
    const bool over = running && running->done() && running->courseware && running->courseware->IsAtEnd();
    render::CanvasFrameReader::uninstall(frameReader);
    return over ? 0 : 1;
  }
  return usage();
}
