// The screen video component: frames on a material of the screen's own,
// the same url left alone, the seek by fraction carried out at the first
// frame (and a seek of 0 never), looping, a file that is not there, and the
// rule that a screen of a scene goes with its scene.

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "world/Video.h"
#include "world/VideoFixture.h"

namespace {

using engine::VideoEvent;

// Drives a Video component on a bare screen object, frame by frame, and checks what reaches its
// material, its player and the counted events. newScreen adds Video last, so it finds tag, parent,
// renderer and shared material in place; its player exists at once, so watch is set before the
// first Play. A file opened here shows its first picture, at time 0, on the third engine frame,
// and each later frame adds 250 ms, which gives the expected times. The lifetime fixture reuses
// newScreen inside registered scenes to see which screens a scene takes with it.
class VideoScreenTest : public VideoFixture {
 protected:
  /// A screen object with a renderer whose material is shared with the prop's other copies.
  Video& newScreen(const std::string& name = "Screen", engine::SceneObject* parent = nullptr) {
    engine::SceneObject& object = engine::createObject(name);
    // Whether the object is kept across scene loads is already settled when newScreen returns, so
    // the parent has to be in place before Video is added; otherwise a screen meant for a room
    // would be treated as a root.
    if (parent) object.transform().setParent(&parent->transform(), false);
    object.setTag("Screen");
    auto& renderer = object.addComponent<engine::MeshRenderer>();
    renderer.materials().push_back(shared);
    Video& video = object.addComponent<Video>();
    watch(*video.mediaPlayer.get());
    return video;
  }

  // Held by the fixture as well as by the renderer, so a test can compare pointers and look at the
  // original after the screen has put its copy in the slot.
  std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>("Unlit/Screen");
};

// Player, display and file path are there without a frame having run. The material is checked only
// after three frames, because it is made when a picture arrives; until then m_material is null.
TEST_F(VideoScreenTest, ItsObjectGetsAPlayerAndADisplayAndFramesGoToAMaterialOfItsOwn) {
  Video& screen = newScreen();
  engine::SceneObject& object = screen.sceneObject();
  ASSERT_NE(screen.mediaPlayer.get(), nullptr);
  ASSERT_NE(screen.display.get(), nullptr);
  EXPECT_EQ(object.getComponent<engine::VideoPlayer>(), screen.mediaPlayer.get());
  EXPECT_EQ(screen.display->player(), screen.mediaPlayer.get());
  EXPECT_EQ(screen.url, "");
  EXPECT_EQ(screen.fileLocation, engine::FileLocation::RelativeToPersistentDataFolder);

  screen.Play(video("v/lesson.mp4", 4000), 0, true);
  EXPECT_EQ(screen.url, "v/lesson.mp4");
  EXPECT_EQ(screen.mediaPlayer->filePath(), full("v/lesson.mp4")) << "resolved below the persistent data folder";
  EXPECT_TRUE(screen.isLoop());
  frames(3);
  ASSERT_TRUE(screen.isLoaded());
  EXPECT_TRUE(screen.isPlaying()) << "starts by itself";
  ASSERT_NE(screen.m_material, nullptr);
  EXPECT_EQ(screen.m_material->mainTexture, screen.mediaPlayer->texture());
  auto* renderer = object.getComponent<engine::MeshRenderer>();
  EXPECT_EQ(renderer->materials().front(), screen.m_material);
  EXPECT_NE(screen.m_material, shared);
  EXPECT_EQ(screen.m_material->shaderName, "Unlit/Screen") << "a copy of the screen's material";
  EXPECT_EQ(shared->mainTexture, nullptr) << "the prop's other copies show no video";
  EXPECT_EQ(screen.DurationTimeMs(), 4000);
}

TEST_F(VideoScreenTest, TheRendererSetOnTheComponentWinsOverTheObjectsOwn) {
  Video& screen = newScreen();
  engine::SceneObject& part = engine::createObject("Glass");
  auto& glass = part.addComponent<engine::MeshRenderer>();
  // Set before Play, so that the first picture already goes to the glass. The glass has no
  // material to copy, while the object's own renderer must still hold the shared one at the end.
  screen.MeshRenderer = &glass;
  screen.Play(video("a.mp4", 1000), 0, false);
  frames(3);
  ASSERT_EQ(glass.materials().size(), 1u) << "a renderer without materials gets one slot";
  EXPECT_EQ(glass.materials().front(), screen.m_material);
  EXPECT_EQ(glass.materials().front()->mainTexture, screen.mediaPlayer->texture());
  EXPECT_EQ(screen.sceneObject().getComponent<engine::MeshRenderer>()->materials().front(), shared);
}

TEST_F(VideoScreenTest, PlayingTheUrlAlreadyShownDoesNothingAnotherUrlReopens) {
  Video& screen = newScreen();
  screen.Play(video("a.mp4", 4000), 0, true);
  frames(5);
  // Five frames: three until the first picture at 0, then two steps of 250 ms.
  EXPECT_EQ(screen.CurrentTimeMs(), 500);

  // Half of 4000 ms would be 2000, but the time only goes from 500 to 750 and the loop flag stays
  // true: the url is compared before any other argument is taken over.
  screen.Play("a.mp4", 0.5, false);
  EXPECT_TRUE(screen.isLoop()) << "nothing taken from the ignored call";
  EXPECT_EQ(screen.seekPercentage, 0);
  frames(1);
  EXPECT_EQ(screen.CurrentTimeMs(), 750) << "played on, not reopened";
  EXPECT_EQ(count(VideoEvent::Closed), 0);

  // Another url closes the old video within the call, before a frame runs. The new file then takes
  // its own three frames to stand at 0, with a second Prepared.
  screen.Play(video("b.mp4", 4000), 0, true);
  EXPECT_EQ(count(VideoEvent::Closed), 1);
  EXPECT_EQ(screen.url, "b.mp4");
  frames(3);
  EXPECT_EQ(screen.CurrentTimeMs(), 0);
  EXPECT_EQ(count(VideoEvent::Prepared), 2);
}

// seekPercentage holds the waiting seek as a fraction of the duration: 0.5 of 10000 ms is 5000. It
// goes back to 0 once carried out; if it stayed, later frames could seek again and the time would
// not reach 6000.
TEST_F(VideoScreenTest, ASeekByFractionWaitsForTheFirstFrameAndIsDoneOnce) {
  Video& screen = newScreen();
  screen.Play(video("ten.mp4", 10000), 0.5, false);
  EXPECT_EQ(screen.seekPercentage, 0.5) << "kept while nothing is loaded";
  frames(2);
  EXPECT_EQ(count(VideoEvent::FinishedSeeking), 0);
  frames(1);   // the first frame arrives: the seek is carried out
  EXPECT_EQ(screen.CurrentTimeMs(), 5000);
  EXPECT_EQ(screen.seekPercentage, 0);
  EXPECT_EQ(count(VideoEvent::FinishedSeeking), 1);
  frames(4);
  EXPECT_EQ(screen.CurrentTimeMs(), 6000) << "plays on from the middle";
  EXPECT_EQ(count(VideoEvent::FinishedSeeking), 1) << "never sought again";

  screen.SeekFastPercentage(0.1);
  EXPECT_EQ(screen.CurrentTimeMs(), 1000) << "loaded: at once";
  EXPECT_EQ(screen.seekPercentage, 0);
}

// A value of 0 means that no seek is waiting, so a start at 0 raises no FinishedSeeking. The video
// simply stands at 0 on the third frame and at 750 three frames later.
TEST_F(VideoScreenTest, ASeekOfExactlyZeroIsNeverCarriedOut) {
  Video& screen = newScreen();
  screen.Play(video("ten.mp4", 10000), 0, false);
  frames(6);
  EXPECT_EQ(count(VideoEvent::FinishedSeeking), 0);
  EXPECT_EQ(screen.CurrentTimeMs(), 750);

  // A seek asked for before the file is open waits, whatever the frame handler sees.
  screen.Stop();
  // Stop emptied the url, so the same name opens again. The 0 given to Play is replaced by 0.3
  // before the file is loaded, and the third frame carries it out: 0.3 of 10000 ms is 3000.
  screen.Play("ten.mp4", 0, false);
  screen.SeekFastPercentage(0.3);
  EXPECT_EQ(screen.seekPercentage, 0.3);
  frames(3);
  EXPECT_EQ(screen.CurrentTimeMs(), 3000);
  EXPECT_EQ(count(VideoEvent::FinishedSeeking), 1);
}

TEST_F(VideoScreenTest, PlayPauseAndStopActOnlyOnALoadedVideo) {
  Video& screen = newScreen();
  screen.Pause();
  screen.Play();
  screen.Stop();
  EXPECT_EQ(count(VideoEvent::Closed), 0) << "nothing shown: Stop does nothing";

  // A quarter of 4000 ms puts the first picture at 1000, so the pause is tried away from the
  // start. After two paused frames, one played frame must add exactly one step, with no catching
  // up.
  screen.Play(video("a.mp4", 4000), 0.25, false);
  frames(3);
  screen.Pause();
  EXPECT_TRUE(screen.isPaused());
  frames(2);
  const double stood = screen.CurrentTimeMs();
  screen.Play();
  frames(1);
  EXPECT_EQ(screen.CurrentTimeMs(), stood + kStepMs);

  screen.Stop();
  EXPECT_EQ(screen.url, "");
  EXPECT_EQ(screen.seekPercentage, 0);
  EXPECT_FALSE(screen.isLoaded());
  EXPECT_EQ(count(VideoEvent::Closed), 1);
  // Prepared still stands at 1 here because opening takes frames; the count of 2 three frames
  // later shows that the call was not ignored.
  screen.Play("a.mp4", 0, false);
  EXPECT_EQ(count(VideoEvent::Prepared), 1) << "after Stop the same url opens again";
  frames(3);
  EXPECT_EQ(count(VideoEvent::Prepared), 2);
}

TEST_F(VideoScreenTest, ALoopingVideoRunsOnAndAnotherEndsFinished) {
  Video& screen = newScreen();
  screen.Play(video("loop.mp4", 1000), 0, true);
  // Six frames after the first picture make 1500 ms, which wraps to 500 in a looping video of 1000
  // ms. The second video gets four steps, which bring it exactly to its end.
  frames(3 + 6);
  EXPECT_FALSE(screen.isFinished());
  EXPECT_EQ(screen.CurrentTimeMs(), 500);

  screen.Play(video("once.mp4", 1000), 0, false);
  frames(3 + 4);
  EXPECT_TRUE(screen.isFinished());
  EXPECT_TRUE(screen.isLoaded()) << "a finished video is still loaded (paused at its end)";
  EXPECT_FALSE(screen.isLoop());
}

// Five frames are more than the three a readable file needs. The error leaves the url in place,
// and a new seek still replaces the waiting one, 0.5 becoming 0.7, though no picture comes to
// carry it out.
TEST_F(VideoScreenTest, AMissingFileStaysUnloadedAndNothingActsOnIt) {
  Video& screen = newScreen();
  screen.Play("nowhere.mp4", 0.5, false);
  frames(5);
  EXPECT_FALSE(screen.isLoaded());
  EXPECT_EQ(screen.m_material, nullptr) << "no frame arrived";
  screen.Pause();
  screen.Play();
  screen.SeekFastPercentage(0.7);
  EXPECT_EQ(screen.seekPercentage, 0.7) << "kept, not done";
  EXPECT_FALSE(screen.isPlaying());
  EXPECT_EQ(screen.url, "nowhere.mp4");
  EXPECT_EQ(count(VideoEvent::Error), 1);
}

// ---- lifetime ----

class VideoScreenLifetimeTest : public VideoScreenTest {
 protected:
  void SetUp() override {
    VideoScreenTest::SetUp();
    eng().scenes().registerScene("Room", [this] {
      engine::SceneObject& room = engine::createObject("Room");
      roomScreen = &newScreen("Screen", &room);
    });
    eng().scenes().registerScene("Next", [] { engine::createObject("NextRoot"); });
  }

  // Empty until a test loads Room, since the registered function makes the screen only then. It is
  // weak because the screen goes with its scene, and the reference then turns false instead of
  // dangling.
  core::WeakRef<Video> roomScreen;
};

TEST_F(VideoScreenLifetimeTest, AScreenOfItsOwnIsKeptAcrossSceneLoads) {
  Video& screen = newScreen("LooseScreen");
  EXPECT_TRUE(screen.sceneObject().survivesSceneLoads());
  screen.Play(video("a.mp4", 4000), 0, false);
  frames(3);
  eng().scenes().loadScene("Next");
  frames(2);
  core::WeakRef<Video> kept(&screen);
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->isPlaying());
}

TEST_F(VideoScreenLifetimeTest, AScreenInsideASceneGoesWithItsSceneAndItsVideoWithIt) {
  eng().scenes().loadScene("Room");
  frames(1);
  ASSERT_TRUE(roomScreen);
  engine::SceneObject* room = eng().find("Room");
  ASSERT_NE(room, nullptr);
  EXPECT_FALSE(room->survivesSceneLoads()) << "the screen did not mark its scene's root";
  roomScreen->Play(video("a.mp4", 4000), 0, true);
  frames(3);
  // Taken while the screen still exists: after the load roomScreen is empty and can no longer lead
  // to the player.
  core::WeakRef<engine::VideoPlayer> player = roomScreen->mediaPlayer;

  eng().scenes().loadScene("Next");
  frames(1);
  EXPECT_FALSE(roomScreen);
  EXPECT_FALSE(player);
  EXPECT_EQ(eng().find("Room"), nullptr);
}

// Having no parent is not enough for a screen to be kept. One made while an additive scene loads
// belongs to that scene, and must stay unmarked so that unloading the scene removes it.
TEST_F(VideoScreenLifetimeTest, ARootScreenOfAnAdditiveSceneGoesWhenThatSceneIsUnloaded) {
  core::WeakRef<Video> screen;
  auto load = eng().scenes().loadSceneAdditiveAsync("Courseware", [&] { screen = &newScreen(); });
  frames(2);
  ASSERT_TRUE(load->isDone());
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->sceneObject().survivesSceneLoads());
  // A screen added once the scene is there (as the courseware does) is not kept either.
  engine::SceneObject& late = engine::createObject("LateScreen");
  // The object joins the scene before Video is added, so the component starts on a root that
  // already belongs to the loaded scene.
  eng().moveObjectToScene(late, load->scene());
  core::WeakRef<Video> lateScreen(&late.addComponent<Video>());
  EXPECT_FALSE(late.survivesSceneLoads());

  eng().scenes().unloadSceneAsync(load->scene());
  frames(1);
  EXPECT_FALSE(screen);
  EXPECT_FALSE(lateScreen);
}

// The object, its player and its display stay, so the component has to close the video itself as
// it goes: the player is left unprepared and with an empty path.
TEST_F(VideoScreenLifetimeTest, RemovingTheComponentAloneClosesItsVideo) {
  Video& screen = newScreen();
  screen.Play(video("a.mp4", 4000), 0, true);
  frames(3);
  core::WeakRef<engine::VideoPlayer> player = screen.mediaPlayer;
  engine::destroy(screen);
  frames(1);
  ASSERT_TRUE(player);
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(player->path(), "");
  frames(2);   // the display keeps running and hands nothing to the gone component
}

}  // namespace
