// The speech test tools against loopback fakes: the content check screen
// (grade pages, rows, playing one node and all nodes in turn, the phrase
// conversion) on a loopback content store, the SDK screen on the stub
// SDK, the evaluation, hub and synthesis screens on loopback services, the
// recognition screen and the microphone level view on a test microphone.

#include <gtest/gtest.h>
#include <lame/lame.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRecordJson.h"
#include "content/MapNodeContent.h"
#include "content/loader/ResourcesLoadManager.h"
#include "platform/core/Dispatcher.h"
#include "framework/profiler/DevGui.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/CaptureSource.h"
#include "platform/engine/Input.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/Transform.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIPanel.h"
#include "platform/net/HttpClient.h"
#include "server/api/AppConfig.h"
#include "speech/TtsConfig.h"
#include "speech/WavUtility.h"
#include "speech/sdk/IFlyVoice.h"
#include "speech/sdk/StubSpeechSdk.h"
#include "speech/testtools/AsrDemo.h"
#include "speech/testtools/AudioVisualization.h"
#include "speech/testtools/BaiDuVoiceDemo.h"
#include "speech/testtools/CheckConfig.h"
#include "speech/testtools/IFlyVoiceDemo.h"
#include "speech/testtools/TestVoiceBehavior.h"
#include "speech/testtools/TtsDemo.h"
#include "support/PackageBuilder.h"
#include "support/TempFolder.h"
#include "ui/TestUI/UI_Item.h"
#include "SpeechHubFixture.h"

namespace {

using namespace std::chrono_literals;

/// A WAV of `seconds` at 8 kHz whose samples are all `level`.
std::string wavBytes(double seconds, float level) {
  // 0.2 seconds gives 1600 samples, the length the hub test expects back.
  const int n = static_cast<int>(seconds * 8000);
  auto clip = engine::AudioClip::create("s", n, 1, 8000);
  clip->setData(std::vector<float>(static_cast<std::size_t>(n), level), 0);
  auto bytes = WavUtility::FromAudioClip(*clip);
  // A string serves as the byte container, because server replies and file writes take the data in
  // that form.
  return std::string(bytes.begin(), bytes.end());
}

// The few values by which test nodes differ; mapPackage fills in the rest. The audio path is
// relative to the content store.
struct Node {
  MapNodeType type;
  std::string en;
  std::string audio;
};

// Builds the package of one grade, holding a map profile whose id is the grade. Nodes that are
// neither Word nor Phrase get no content object, which lets a Scene node test that case. The unit
// is fixed at 2, and a word's picture path comes from its English text: "cat" gives pic/cat.png.
std::string mapPackage(int grade, const std::vector<Node>& nodes) {
  MapProfile profile;
  profile.id = grade;
  for (const Node& n : nodes) {
    MapNode& node = profile.nodes.emplace_back();
    node.type = n.type;
    node.unit = 2;
    if (n.type == MapNodeType::Word) {
      auto content = std::make_unique<MapNodeContentWord>();
      content->data = {"w", n.en, "猫", "pic/" + n.en + ".png", "/kæt/", PartOfSpeechType::n, n.audio};
      node.content = std::move(content);
    } else if (n.type == MapNodeType::Phrase) {
      auto content = std::make_unique<MapNodeContentPhrase>();
      content->data = {"p", n.en, "你好", n.audio};
      node.content = std::move(content);
    }
  }
  // The package is named after the grade, so grade 31 becomes "map31", matching the address under
  // which serveMap offers it.
  return PackageBuilder()
      .add("map" + std::to_string(grade), "data", "map.json", ContentRecordJson::MapProfileToText(profile), "MapProfile")
      .build();
}

// Runs the content check screen against a loopback store with two grades: 10 with one word, and 31
// with two words, a phrase and a scene.
class CheckConfigTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Both folders are fresh for each test, so downloads from an earlier one cannot satisfy a
    // request and the request counts stay exact.
    engine::AppEnvironment::setPersistentDataPath(data.path());
    engine::AppEnvironment::setTemporaryCachePath(temporary.path());
    AppConfig::Configure("", "", server.baseUrl() + "/store/");
    // Served before the tool is created, because the tool loads grade 10 by itself at the start.
    serveMap(10, {{MapNodeType::Word, "dog", "sounds/dog.wav"}});
    serveMap(31, {{MapNodeType::Word, "cat", "sounds/cat.wav"},
                  {MapNodeType::Scene, "", ""},
                  {MapNodeType::Phrase, "hello there", "sounds/hello.wav"},
                  {MapNodeType::Word, "cow", "sounds/cow.wav"}});
    for (const char* name : {"dog", "cat", "hello", "cow"})
      server.reply("GET", std::string("/store/sounds/") + name + ".wav", 200, wavBytes(0.2, 0.5f));

    engine::SceneObject& object = eng().createObject("CheckConfig");
    tool = &object.addComponent<CheckConfig>();
    // The tool looks for this screen on its own object; without it the tool logs a message and
    // does nothing.
    object.addComponent<gui::UIPanel>().setSource("TestUI", "ContextTest");
    // Waits for that first load, so that a test's own change of grade does not overlap with it.
    ASSERT_TRUE(eng().runUntil([&] { return tool->map() && tool->map()->id == 10; }, 100000, 20s));
  }

  void serveMap(int grade, const std::vector<Node>& nodes) {
    server.reply("GET", "/store/android2018/map/map" + std::to_string(grade) + ".ab", 200, mapPackage(grade, nodes));
  }
  // The page and the grade must belong together, such as page 5 and grade 31, or the wait runs
  // into its limit. It also cannot be used for a grade that fails to load, as the map would not
  // get that id.
  void showGrade(int page, int grade) {
    tool->ui()->c1->setSelectedIndex(page);
    ASSERT_TRUE(eng().runUntil([&] { return tool->map() && tool->map()->id == grade; }, 100000, 20s));
  }
  // Turns the item index into a child index first, since the list's children need not match its
  // items one to one. The result is null if the child is of another class.
  TestUI::UI_Item* row(int index) {
    gui::UIList* list = tool->ui()->List;
    return dynamic_cast<TestUI::UI_Item*>(list->getChildAt(list->itemIndexToChildIndex(index)));
  }
  // The prefix "/store/sounds/" is 14 characters long, so "/store/sounds/cat.wav" is returned as
  // "cat.wav". The order is that of the requests, which is how the tests check the playing order.
  std::vector<std::string> soundRequests() {
    std::vector<std::string> paths;
    for (const auto& r : server.requests())
      if (r.path.rfind("/store/sounds/", 0) == 0) paths.push_back(r.path.substr(14));
    return paths;
  }

  TempFolder data, temporary;
  LoopbackServer server;
  // Owned by the engine's scene object; the fixture merely points to it.
  CheckConfig* tool = nullptr;
};

TEST_F(CheckConfigTest, GradePagesNameTheTestContentsMapPackages) {
  // Pages 0, 5 and 11 map to a grade; -1 and 12 lie just outside the range and must give an empty
  // name.
  const std::pair<int, std::string> pages[] = {{0, "10"}, {5, "31"}, {11, "61"}, {12, ""}, {-1, ""}};
  for (const auto& [page, grade] : pages) EXPECT_EQ(CheckConfig::GradeOfPage(page), grade) << page;

  // Grade 10 is still showing here, with its single word.
  EXPECT_EQ(tool->ui()->List->numItems(), 1);
  showGrade(5, 31);
  EXPECT_EQ(server.requestCount("/store/android2018/map/map31.ab"), 1u);
  EXPECT_EQ(tool->ui()->List->numItems(), 4);
  // A newly loaded grade starts with its first row selected and AutoPlay off.
  EXPECT_EQ(tool->ui()->List->selectedIndex(), 0);
  EXPECT_FALSE(tool->ui()->AutoPlay->selected());
}

TEST_F(CheckConfigTest, RowsShowTheirNodeAndCarryTheirIndex) {
  showGrade(5, 31);
  TestUI::UI_Item* word = row(0);
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->UnitTxt->text(), "2单元");
  EXPECT_EQ(word->TypeTxt->text(), "Word");
  EXPECT_EQ(word->c1->selectedPage(), "Word");
  EXPECT_EQ(word->EnTxt->text(), "cat");
  EXPECT_EQ(word->ChTxt->text(), "猫");
  EXPECT_EQ(word->SymTxt->text(), "/kæt/");
  EXPECT_EQ(word->CharTxt->text(), "n");
  // The profile stores a relative picture path; the row puts the store's address in front of it.
  EXPECT_EQ(word->Loader->url(), server.baseUrl() + "/store/pic/cat.png");

  // This node has no content object, so the row has to fall back to the "Other" page with blank
  // fields instead of reading a word or phrase.
  TestUI::UI_Item* scene = row(1);
  EXPECT_EQ(scene->TypeTxt->text(), "Scene");
  EXPECT_EQ(scene->c1->selectedPage(), "Other");
  EXPECT_EQ(scene->EnTxt->text(), "");
  EXPECT_EQ(scene->Loader->url(), "");

  TestUI::UI_Item* phrase = row(2);
  EXPECT_EQ(phrase->c1->selectedPage(), "Phrase");
  EXPECT_EQ(phrase->EnTxt->text(), "hello there");
  EXPECT_EQ(phrase->SymTxt->text(), "");
  // The buttons carry the row's index so that a click can find its node. The any_cast throws if
  // the value is stored as anything but an int.
  EXPECT_EQ(std::any_cast<int>(phrase->Play->data()), 2);
  EXPECT_EQ(std::any_cast<int>(phrase->IseBtn->data()), 2);
}

TEST_F(CheckConfigTest, PlayPlaysOneNodeAndLogsItsLoudestSample) {
  showGrade(5, 31);
  row(0)->Play->dispatchClick();
  // The task is cleared once the sound has been loaded and played, so a null task marks the end.
  ASSERT_TRUE(eng().runUntil([&] { return tool->soundTask() == nullptr; }, 100000, 20s));
  EXPECT_EQ(soundRequests(), (std::vector<std::string>{"cat.wav"}));
  // The served sounds hold the same level throughout, so the loudest sample is 0.5.
  EXPECT_TRUE(log.contains("0.5"));
  EXPECT_EQ(tool->ui()->List->selectedIndex(), 0);   // without AutoPlay the selection stays
  // The closing message belongs to a run through the list, not to a single sound.
  EXPECT_FALSE(log.contains("全部结束"));
}

TEST_F(CheckConfigTest, AutoPlayPlaysEveryNodeInOrderAndSwitchesItselfOff) {
  showGrade(5, 31);
  tool->ui()->AutoPlay->dispatchClick();
  ASSERT_TRUE(tool->ui()->AutoPlay->selected());
  // The lambda after the assertion runs only on failure and prints the log and the sounds
  // requested so far, showing where the run got stuck.
  ASSERT_TRUE(eng().runUntil([&] { return log.contains("全部结束"); }, 3000, 20s)) << [&] {
    std::string all;
    for (const auto& l : log.lines()) all += l.text + "\n";
    for (const auto& p : soundRequests()) all += p + "\n";
    return all;
  }();
  // Four nodes but three sounds: the scene has none and is passed over without ending the run.
  EXPECT_EQ(soundRequests(), (std::vector<std::string>{"cat.wav", "hello.wav", "cow.wav"}));
  EXPECT_FALSE(tool->ui()->AutoPlay->selected());
  EXPECT_EQ(log.count("全部结束"), 1u);
  EXPECT_EQ(tool->soundTask(), nullptr);

  // Changing the grade switches AutoPlay off.
  tool->ui()->AutoPlay->setSelected(true);
  showGrade(0, 10);
  EXPECT_FALSE(tool->ui()->AutoPlay->selected());
}

// The first click is on a word and must request nothing. With no event to wait for, a fixed 30
// frames stands in before the check.
TEST_F(CheckConfigTest, IseOnAPhraseLoadsAndKeepsItsSoundOnlyForPhrases) {
  showGrade(5, 31);
  row(0)->IseBtn->dispatchClick();
  frames(30);
  EXPECT_TRUE(soundRequests().empty());
  row(2)->IseBtn->dispatchClick();
  // The sound is kept under the persistent data folder by the same relative path it has in the
  // store.
  ASSERT_TRUE(eng().runUntil([&] { return std::filesystem::exists(data / "sounds/hello.wav"); }, 100000, 20s));
  EXPECT_EQ(soundRequests(), (std::vector<std::string>{"hello.wav"}));
}

TEST_F(CheckConfigTest, AGradeThatCannotBeLoadedShowsNoNodes) {
  // Set directly instead of through showGrade, which would wait for a map that does not arrive.
  tool->ui()->c1->setSelectedIndex(11);   // grade 61 is not in the store
  // The failure comes back from the transfer thread some frames after the
  // request reaches the server, so wait for it rather than for the request.
  ASSERT_TRUE(eng().runUntil([&] { return log.containsPart("[LoadError]"); }, 100000, 20s));
  // Further frames let the failure reach the screen, and would also bring out a repeated request,
  // which the count of one rules out.
  frames(30);
  EXPECT_EQ(server.requestCount("/store/android2018/map/map61.ab"), 1u);
  // The page says 61 now: the list does not go on showing grade 10 under it.
  EXPECT_EQ(tool->map(), nullptr);
  EXPECT_EQ(tool->ui()->List->numItems(), 0);
}

// Builds its own engine, because the fixture above adds the very panel that has to be absent here.
TEST(CheckConfigScreenTest, WithoutTheScreenTheToolDoesNothing) {
  engine::Engine eng;
  core::LogCapture log;
  eng.createObject("CheckConfig").addComponent<CheckConfig>();
  eng.runFrames(2);
  EXPECT_TRUE(log.contains("[CheckConfig] the scene's UI panel shows no ContextTest screen"));
}

// --- the SDK screen ---

class TestVoiceBehaviorTest : public speech_test::SpeechHubTest {
 protected:
  void SetUp() override {
    SpeechHubTest::SetUp();
    // The SDK objects exist before the screen does, and settling afterwards clears their start-up
    // callbacks, so the tests begin with an idle SDK.
    IFlyVoice::CreateSdkObjects(sdk);
    screen = &eng().createObject("TestVoice").addComponent<TestVoiceBehavior>();
    settle();
  }
  void settle() {
    ASSERT_TRUE(eng().runUntil([] {
      return core::Dispatcher::main().outstandingWork() == 0 && !core::Dispatcher::main().hasQueued();
    }));
    frames(1);
  }
  // An immediate-mode button notices its click while it is being drawn, so a draw pass follows the
  // click.
  void press(const std::string& caption) {
    gui.click(caption);
    gui.drawAll();
  }

  std::shared_ptr<speechsdk::StubSpeechSdk> sdk = std::make_shared<speechsdk::StubSpeechSdk>();
  TestVoiceBehavior* screen = nullptr;
  DevGui gui;
};

TEST_F(TestVoiceBehaviorTest, SceneButtonsSpeakFourGreetingsAndStartTwoDictations) {
  screen->OnSpeakClick();
  EXPECT_EQ(sdk->spokenVoices(), (std::vector<std::string>{"xiaoyan", "xiaomeng", "xiaoqiang", "xiaomei"}));
  EXPECT_EQ(sdk->spokenTexts().size(), 4u);

  screen->OnSynthesisClick();
  // Both dictations are started within the one call, before a frame has run.
  EXPECT_EQ(sdk->dictationsStarted(), 2);
  // The address and parameters are read after both starts, so they show what the last one left: a
  // file named cantonese, but language zh_cn with the mandarin accent.
  EXPECT_EQ(IFlyVoice::recordUrl(), "recording/cantonese.wav");
  EXPECT_EQ(sdk->recognizerParameters().at("language"), "zh_cn");
  EXPECT_EQ(sdk->recognizerParameters().at("accent"), "mandarin");
  EXPECT_EQ(sdk->recognizerParameters().at("vad_eos"), "1500");
  EXPECT_EQ(sdk->recognizerParameters().at("vad_bos"), "5000");
  // Lets the SDK threads of both dictations finish before the fixture is torn down.
  settle();
}

TEST_F(TestVoiceBehaviorTest, TheImmediateScreenDrawsItsControlsAndDrivesTheSdk) {
  gui.drawAll();
  // Controls are found by their text, so this also checks the input field's initial content.
  const DevGui::Control* input = gui.find("hellowWorld祝您工作顺利！");
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->kind, DevGui::Kind::TextField);
  // On a screen of 1080 by 1920 the input field is 216 wide and 96 high; the output area takes the
  // full width and a height of 1600.
  EXPECT_FLOAT_EQ(input->rect.width, 1080.0f / 5);
  EXPECT_FLOAT_EQ(input->rect.height, 1920.0f / 20);
  const DevGui::Control* output = gui.find("start--->");
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->kind, DevGui::Kind::TextArea);
  EXPECT_EQ(output->fontSize, 40);
  EXPECT_TRUE(output->wordWrap);
  EXPECT_FLOAT_EQ(output->rect.width, 1080.0f);
  EXPECT_FLOAT_EQ(output->rect.height, 1920.0f * 5 / 6);
  for (const char* caption : {"synthButton", "stopRecognize", "isListening", "speakButton"})
    EXPECT_NE(gui.find(caption), nullptr) << caption;

  // Fixed before the press, since the recording's name is taken from the time at which dictation
  // starts.
  engine::WallClock::pinNow(speech_test::kNow);
  // The script stays at waitForStop, so the dictation is still running when the isListening button
  // is pressed and the toast says "True".
  sdk->queueDictation({speechsdk::DictationEvent::begin(), speechsdk::DictationEvent::waitForStop()});
  press("synthButton");
  EXPECT_EQ(IFlyVoice::recordUrl(), "recording/" + speech_test::kStamp + ".wav");
  press("isListening");
  frames(1);
  EXPECT_TRUE(toastShown("True"));
  press("stopRecognize");
  EXPECT_EQ(sdk->stopListeningCalls(), 1);
  settle();

  press("speakButton");
  // The button speaks the text of the output area, not that of the input field.
  EXPECT_EQ(sdk->spokenTexts(), (std::vector<std::string>{"start--->"}));
  EXPECT_EQ(sdk->spokenVoices(), (std::vector<std::string>{"xiaoqiang"}));
  settle();
}

// --- the evaluation and hub screens ---

const std::string kRestSentence =
    R"({"data":{"read_sentence":{"rec_paper":{"read_chapter":{"is_rejected":"false","total_score":"82",)"
    R"("content":"how are you","sentence":{"word":[]}}}}}})";

class IFlyVoiceDemoTest : public speech_test::DesktopSpeechTest {
 protected:
  void SetUp() override {
    DesktopSpeechTest::SetUp();
    demo = &eng().createObject("IFlyVoiceDemo").addComponent<IFlyVoiceDemo>();
  }
  void press(const std::string& caption) {
    gui.click(caption);
    gui.drawAll();
  }

  IFlyVoiceDemo* demo = nullptr;
  DevGui gui;
  TempFolder folder;
};

TEST_F(IFlyVoiceDemoTest, StartAndStopSendTheRecordingAsASentenceAndLogTheVerdict) {
  gui.drawAll();
  ASSERT_NE(gui.find("开始"), nullptr);
  EXPECT_FLOAT_EQ(gui.find("结束")->rect.y, 200);
  EXPECT_FLOAT_EQ(gui.find("测试")->rect.height, 200);

  // The reply is set before the recording ends, because stopping is what sends the request.
  server.reply("POST", kPath, 200, kRestSentence);
  press("开始");
  EXPECT_TRUE(hub().IsRecord);
  speak(0.1);
  press("结束");
  ASSERT_TRUE(eng().runUntil([&] { return log.contains("false--82"); }, 100000, 20s));
  ASSERT_EQ(server.requests().size(), 1u);
  // Looks for a single word of the sentence, so the check does not depend on how spaces are
  // encoded.
  EXPECT_NE(server.requests()[0].body.find("how"), std::string::npos);
}

// The first press has no readable file and must send nothing. The request count of one after the
// second press confirms that.
TEST_F(IFlyVoiceDemoTest, TheTestButtonSendsTheDevelopersFileOrNothing) {
  press("测试");
  EXPECT_TRUE(log.containsPart("[IFlyVoiceDemo] cannot read the test recording"));

  server.reply("POST", kPath, 200, kRestSentence);
  demo->TestWavFile = folder.write("test.wav", wavBytes(0.2, 0.25f));
  press("测试");
  ASSERT_TRUE(eng().runUntil([&] { return log.contains(kRestSentence); }, 100000, 20s));
  ASSERT_EQ(server.requests().size(), 1u);
  // The body is form-encoded: %5B and %5D are the square brackets and + is a space, so the text
  // reads "[content] where are you going ".
  EXPECT_NE(server.requests()[0].body.find("&text=%5Bcontent%5D+where+are+you+going+"), std::string::npos);
}

TEST_F(IFlyVoiceDemoTest, TheHubScreenSpeaksThroughTheHubsCache) {
  eng().createObject("BaiDuVoiceDemo").addComponent<BaiDuVoiceDemo>();
  frames(1);
  EXPECT_TRUE(log.contains(engine::AppEnvironment::persistentDataPath()));
  // A text spoken before is in the local cache: no service is asked.
  std::filesystem::create_directories(engine::AppEnvironment::persistentDataPath() + "/recording");
  {
    // The file name has to match the text the button speaks, or the hub would not find it in its
    // cache. The inner block closes the stream, so the file is fully written before it is read.
    std::ofstream out(engine::AppEnvironment::persistentDataPath() + "/recording/sds.wav", std::ios::binary);
    out << wavBytes(0.2, 0.1f);
  }
  std::shared_ptr<engine::AudioClip> spoken;
  hub().SpeakFinish = [&](std::shared_ptr<engine::AudioClip> clip) { spoken = clip; };
  press("开始录音");
  press("结束录音");
  EXPECT_FALSE(hub().IsRecord);   // the earlier entries do nothing
  press("文字转语音");
  ASSERT_TRUE(eng().runUntil([&] { return spoken != nullptr; }, 100000, 20s));
  // 0.2 seconds at 8000 Hz is 1600 samples, which shows that the clip came from the cached file.
  EXPECT_EQ(spoken->samples(), 1600);
  // Removed so that a later test does not find this text already cached.
  std::filesystem::remove(engine::AppEnvironment::persistentDataPath() + "/recording/sds.wav");
}

// --- the synthesis and recognition screens ---

// A 0.3 s sine of 440 Hz, 16 kHz mono MP3, as the synthesis service sends it.
std::string sineMp3() {
  const int rate = 16000;
  // Integer arithmetic gives 4800 samples for the 0.3 seconds.
  const int frames = rate * 3 / 10;
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) samples[static_cast<std::size_t>(i)] = 0.5f * std::sin(2 * M_PI * 440 * i / rate);
  // LAME takes its settings first, fixes them in lame_init_params and can encode only after that.
  lame_global_flags* lame = lame_init();
  lame_set_num_channels(lame, 1);
  lame_set_in_samplerate(lame, rate);
  lame_set_out_samplerate(lame, rate);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, 64);
  // EXPECT rather than ASSERT, because ASSERT returns void and this function returns a string.
  EXPECT_GE(lame_init_params(lame), 0);
  // LAME's worst-case size for one call, 1.25 times the samples plus 7200 bytes: 13200 for 4800
  // samples.
  std::vector<unsigned char> out(static_cast<std::size_t>(frames) * 5 / 4 + 7200);
  // In mono the left buffer is what counts, so the same one is passed for both channels.
  int size = lame_encode_buffer_ieee_float(lame, samples.data(), samples.data(), frames, out.data(),
                                           static_cast<int>(out.size()));
  // The encoder holds back samples until a frame is full. Flushing writes the rest behind the
  // bytes already there, and without it the end of the sound would be lost.
  size += lame_encode_flush(lame, out.data() + size, static_cast<int>(out.size()) - size);
  lame_close(lame);
  return std::string(out.begin(), out.begin() + size);
}

// 2592000 seconds is 30 days, so the token does not expire during a test.
const std::string kTokenReply = R"({"access_token":"24.token","expires_in":2592000,"scope":"audio_tts_post"})";

class TtsDemoTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The loopback server speaks HTTPS with its own certificate, so the client must be given the
    // matching CA file before the first request.
    net::HttpClient::instance().setCaFile(server->caFile());
    engine::AppEnvironment::setPersistentDataPath(data.path());
    TtsConfig::Configure(server->baseUrl(), server->baseUrl(), server->baseUrl(), "ApIkEy0123456789abcdefgh",
                         "SeCrEt0123456789abcdefghijklmnop");
    server->reply("GET", "/oauth/2.0/token", 200, kTokenReply);
    demo = &eng().createObject("TtsDemo").addComponent<TtsDemo>();
    // Set before the first frame and before a click, as the synthesis reads its text from here.
    demo->InputText = "你好";
    frames(1);
  }

  // Created with the fixture object, so its address and CA file are available by the time SetUp
  // runs.
  std::unique_ptr<LoopbackServer> server = LoopbackServer::https();
  TempFolder data;
  TtsDemo* demo = nullptr;
};

TEST_F(TtsDemoTest, SpeaksTheInputPlaysItAndOffersTheButtonAgain) {
  server->reply("GET", "/text2audio", 200, sineMp3(), {{"Content-Type", "audio/mp3"}});
  demo->OnSynthesisClick();
  // The button stays hidden through both synthesis and playback, so a second request cannot be
  // started from it meanwhile.
  EXPECT_FALSE(demo->SynthesisButtonVisible);
  EXPECT_EQ(demo->StatusText, "合成中...");
  // Waits for any other status rather than for success, so a failure shows its message in the next
  // check instead of running into the limit.
  ASSERT_TRUE(eng().runUntil([&] { return demo->StatusText != "合成中..."; }, 100000, 20s));
  EXPECT_EQ(demo->StatusText, "合成成功，正在播放");
  EXPECT_TRUE(demo->audioSource()->isPlaying());
  EXPECT_FALSE(demo->SynthesisButtonVisible);
  // The sound lasts about 0.3 seconds, so 100 frames are plenty for it to play out.
  ASSERT_TRUE(eng().runUntil([&] { return demo->SynthesisButtonVisible; }, 100));
  EXPECT_EQ(demo->StatusText, "播放完毕，可以修改文本继续测试");
  const auto requests = server->requests();
  // The token is fetched first, so the last request is the synthesis itself.
  EXPECT_NE(requests.back().query.find("per=4"), std::string::npos) << requests.back().query;
}

TEST_F(TtsDemoTest, AFailedSynthesisShowsTheServicesMessage) {
  // The service reports this error with status 200, so the screen must tell it from audio by the
  // reply itself; the JSON content type marks it here.
  server->reply("GET", "/text2audio", 200, R"({"err_no":500,"err_msg":"notsupport.","sn":"x","idx":1})",
                {{"Content-Type", "application/json"}});
  demo->OnSynthesisClick();
  ASSERT_TRUE(eng().runUntil([&] { return demo->SynthesisButtonVisible; }, 100000, 20s));
  EXPECT_EQ(demo->StatusText, "notsupport.");
}

class MicrophoneScreensTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Clears the device list so that the test microphone is the only one, and the empty device
    // name used below refers to it.
    engine::Microphone::removeAllDevices();
    engine::Microphone::addDevice("Test Microphone", mic);
  }
  std::shared_ptr<engine::QueuedCapture> mic = std::make_shared<engine::QueuedCapture>();
};

TEST_F(MicrophoneScreensTest, TheRecognitionScreenRecordsAndConvertsWithoutSending) {
  auto& demo = eng().createObject("AsrDemo").addComponent<AsrDemo>();
  frames(1);
  EXPECT_TRUE(demo.StartButtonVisible);
  EXPECT_FALSE(demo.StopButtonVisible);
  demo.OnStartClick();
  EXPECT_EQ(demo.DescriptionText, "Listening...");
  EXPECT_TRUE(demo.StopButtonVisible);
  EXPECT_TRUE(engine::Microphone::isRecording(""));
  eng().frame(0.25);
  demo.OnStopClick();
  EXPECT_EQ(demo.DescriptionText, "Recognizing...");
  // Neither button shows while the recording is being recognised, unlike the start and listening
  // states, where one does.
  EXPECT_FALSE(demo.StartButtonVisible || demo.StopButtonVisible);
  EXPECT_FALSE(engine::Microphone::isRecording(""));
  EXPECT_TRUE(log.contains("[OrnBaiduAip demo]end record"));
  // Only 0.25 seconds were recorded, but the clip has a fixed length: 30 s × 16000 samples × 2
  // bytes is 960000 bytes.
  EXPECT_EQ(demo.LastPcm().size(), 30u * 16000 * 2);   // the whole 30 s clip, 16-bit
}

TEST_F(MicrophoneScreensTest, TheLevelViewFollowsTheLoudestRecentSample) {
  engine::SceneObject& bar = eng().createObject("Bar");
  auto& view = bar.addComponent<AudioVisualization>();
  int quits = 0;
  view.Quit = [&] { ++quits; };
  eng().frame(1.0 / 30);   // starts the microphone; nothing recorded yet
  EXPECT_FLOAT_EQ(view.Level, 0);

  // Places one peak near the end of an otherwise quiet block, so the level must come from the
  // loudest recent sample, not from an average or the last sample.
  std::vector<float> quiet(2000, 0.05f);
  quiet[1990] = 0.3f;
  mic->push(quiet);
  // The frame lasts exactly as long as 2000 samples do at 44100 Hz, about 45 ms, so the whole
  // block is recorded within it.
  eng().frame(2000.0 / 44100);
  EXPECT_FLOAT_EQ(view.Level, 0.3f);
  // The bar is ten times as high as the level, so 0.3 gives 3.0.
  EXPECT_FLOAT_EQ(bar.transform().localScale().y, 3.0f);
  // The bar moves 5 units per second over both frames: 5 × (0.0333 + 0.0454) is about 0.393.
  EXPECT_NEAR(bar.transform().localPosition().x, 5 * (1.0 / 30 + 2000.0 / 44100), 1e-4);

  mic->push(std::vector<float>(1000, 1.0f));
  eng().frame(0.02);
  // A full-scale peak of 1.0 is multiplied by 5 and by the frame time of 0.02, giving 0.1, whereas
  // the earlier 0.3 passed through unchanged.
  EXPECT_NEAR(view.Level, 1.0f * 5 * 0.02f, 1e-5);   // loud peaks are damped by the frame time

  // The key is not released, so it counts as held in both of the following frames.
  eng().input().press(engine::Key::Escape);
  frames(2);
  EXPECT_EQ(quits, 2);   // every frame it is held
}

}  // namespace
