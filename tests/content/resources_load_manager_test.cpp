// The resource manager's queue and cache: one request at a time in call
// order, live packages handed out again, the save rules and the ".tmp"
// write, every failure delivering an empty result without stalling the
// queue, and paths that would leave the cache refused.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "ContentStoreTest.h"
#include "platform/engine/ImageCodec.h"
#include "speech/WavUtility.h"
#include "support/Gzip.h"
#include "support/PackageBuilder.h"

using Vesk::Loader::ResourcesLoadManager;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, so comparing with non-empty text also proves that the file exists.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using test_support::gzip;

// A real encoded picture, since the loader has to decode what it is given; tests recognise it by
// its size.
std::string pngBytes(int width, int height) {
  auto texture = engine::Texture::create(width, height);
  auto bytes = engine::ImageCodec::encodePNG(*texture);
  return {bytes.begin(), bytes.end()};
}

// One channel at 16000 Hz, so 1600 samples make a clip of a tenth of a second.
std::string wavBytes(int samples) {
  auto clip = engine::AudioClip::create("tone", samples, 1, 16000);
  auto bytes = WavUtility::FromAudioClip(*clip);
  return {bytes.begin(), bytes.end()};
}

// A cache write failure is logged as "<reason> <cache file>".
std::string afterSpace(const std::string& path) {
  std::string text = " ";
  text += path;
  return text;
}

// Nothing is escaped, so value must hold no quotes, backslashes or control characters.
std::string jsonText(const std::string& value) {
  std::string text = "[\"";
  text += value;
  text += "\"]";
  return text;
}

// The word is put into the JSON unescaped as well. Passing a different word lets a test tell which
// package it was given.
std::string smallPackage(const std::string& word = "apple") {
  return PackageBuilder().add("word", "data", "word.json", R"({"en": ")" + word + R"("})").build();
}

}  // namespace

class LoadQueueTest : public ContentStoreTest {};

TEST_F(LoadQueueTest, RunsOneRequestAtATimeInCallOrderAndNeverFinishesInsideTheCall) {
  serve("a.txt", "first");
  serve("b.txt", "second");
  serve("c.txt", "third");
  std::vector<std::string> delivered;
  std::vector<std::size_t> requestsSeenAtDelivery;
  // Notes how many requests the server has seen at each delivery. Were the three sent together,
  // the first delivery could already count 2 or 3 instead of 1.
  auto record = [&](std::string text) {
    delivered.push_back(text);
    requestsSeenAtDelivery.push_back(server.requests().size());
  };
  // The flags after the path are save and unzip. With save off the cache plays no part, so each
  // text has to come from the server.
  manager().LoadText("a.txt", false, false, record);
  manager().LoadText("b.txt", false, false, record);
  manager().LoadText("c.txt", false, false, record);
  EXPECT_TRUE(delivered.empty()) << "nothing is delivered inside the call";
  EXPECT_TRUE(manager().busy());
  // The first request is already being worked on and no longer counts as queued, which leaves two.
  EXPECT_EQ(manager().queued(), 2u);

  drain();
  EXPECT_EQ(delivered, (std::vector<std::string>{"first", "second", "third"}));
  // Each request reached the server only after the one before it had been delivered.
  EXPECT_EQ(requestsSeenAtDelivery, (std::vector<std::size_t>{1, 2, 3}));
}

TEST_F(LoadQueueTest, ACachedFileOrARefusedPathStillFinishesOnALaterFrame) {
  data.write("cached.txt", "from the cache");
  // The wait sits inside the loop because the callback writes to done, which ends with each turn.
  // The two paths need no download, yet they must not answer early: a caller may still be setting
  // up what its callback uses.
  for (std::string path : {"cached.txt", "../outside.txt"}) {
    bool done = false;
    manager().LoadText(path, true, false, [&](std::string) { done = true; });
    EXPECT_FALSE(done) << path;
    until(done);
  }
}

TEST_F(LoadQueueTest, EveryFailureDeliversAnEmptyResultAndTheNextRequestRuns) {
  // The error page has a body of its own; the caller must get an empty text and not this page.
  serve("missing.txt", "<html>not found</html>", 404);
  serve("broken.txt.gz", "definitely not gzip");
  serve("broken.png", "not a picture");
  serve("broken.wav", "RIFF....not a sound");
  serve("android2018/broken.ab", "not a package");
  serve("after.txt", "still running");

  // Each outcome carries a label, so a bare "404:" shows both that the callback ran and that it
  // was given nothing.
  std::vector<std::string> outcomes;
  manager().LoadText("missing.txt", true, false, [&](std::string t) { outcomes.push_back("404:" + t); });
  manager().LoadText("broken.txt.gz", true, true, [&](std::string t) { outcomes.push_back("gzip:" + t); });
  manager().LoadTexture("broken.png", true, [&](auto t) { outcomes.push_back(t ? "png:set" : "png:"); });
  manager().LoadAudio("broken.wav", true, [&](auto c) { outcomes.push_back(c ? "wav:set" : "wav:"); });
  // Package paths are given without "android2018/", which the manager puts in front when it asks
  // the store.
  manager().LoadAssetBundle("broken.ab", true, false, [&](auto p) { outcomes.push_back(p ? "ab:set" : "ab:"); });
  manager().LoadText("after.txt", false, false, [&](std::string t) { outcomes.push_back(t); });
  drain();

  EXPECT_EQ(outcomes, (std::vector<std::string>{"404:", "gzip:", "png:", "wav:", "ab:", "still running"}));
  // Save was on for all five. A bad file left in the cache would be read in place of the store on
  // the next load, and the failure would become permanent.
  for (std::string file : {"missing.txt", "broken.txt.gz", "broken.png", "broken.wav", "android2018/broken.ab"}) {
    EXPECT_FALSE(fs::exists(cached(file))) << file << " was cached";
    EXPECT_FALSE(fs::exists(cached(file) + ".tmp")) << file << ".tmp was left";
  }
  EXPECT_TRUE(log.containsPart("[LoadError] Code: 404 Msg:HTTP/1.1 404 Not Found. URL '" + server.baseUrl() +
                               "/store/missing.txt'."));
  // A file that arrives but cannot be decoded is logged in another form than an HTTP failure, with
  // the 200 it arrived under.
  EXPECT_TRUE(log.containsPart("[LoadError] ErrorCode: 200 Msg:"));
}

TEST_F(LoadQueueTest, ACallbackThatThrowsIsLoggedAndTheQueueGoesOn) {
  serve("a.txt", "a");
  serve("b.txt", "b");
  int calls = 0;
  std::string second;
  manager().LoadText("a.txt", false, false, [&](std::string) {
    ++calls;
    // This leaves the callback while the queue is delivering. It has to be caught there, or it
    // would come out of drain and b.txt would never run.
    throw std::runtime_error("caller broke");
  });
  manager().LoadText("b.txt", false, false, [&](std::string t) { second = t; });
  drain();
  // The throwing callback is not called a second time with an empty result.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(second, "b");
  EXPECT_TRUE(log.containsPart("caller broke"));
}

TEST_F(LoadQueueTest, PathsThatWouldLeaveTheCacheAreRefusedBeforeAnyFileIsTouched) {
  // These step up at once, start at the root, step up after a folder ("a/../../escape.txt" goes
  // one down and two up, ending one above), use a backslash, hold a zero byte, or are empty. The
  // length 7 is needed for the zero byte: without it the string would end after "a".
  const std::vector<std::string> unsafe = {"../escape.txt", "/etc/passwd", "a/../../escape.txt", "a\\b.txt",
                                           std::string("a\0b.txt", 7), ""};
  // All are served with a body, so an empty result has to come from the refusal and cannot be a
  // mere 404.
  for (const auto& path : unsafe) serve(path, "served");
  std::vector<std::string> results;
  for (const auto& path : unsafe) manager().LoadText(path, true, false, [&](std::string t) { results.push_back(t); });
  drain();
  EXPECT_EQ(results, std::vector<std::string>(unsafe.size(), ""));
  EXPECT_TRUE(server.requests().empty()) << "a refused path is never fetched";
  // One folder above the cache is where "../escape.txt" would have landed.
  EXPECT_FALSE(fs::exists(fs::path(data.path()).parent_path() / "escape.txt"));
  EXPECT_TRUE(log.containsPart("[LoadError] Refused path '../escape.txt'"));
}

class SaveRulesTest : public ContentStoreTest {};

TEST_F(SaveRulesTest, SavesIntoTheStoresTreeThroughATemporaryFile) {
  serve("courseware/unit1/lesson.txt", "lesson text");
  std::string text;
  manager().LoadText("courseware/unit1/lesson.txt", true, false, [&](std::string t) { text = t; });
  drain();
  EXPECT_EQ(text, "lesson text");
  EXPECT_EQ(readFile(cached("courseware/unit1/lesson.txt")), "lesson text");
  // The ".tmp" file is moved to its final name and not copied, so none may be left once the load
  // is done.
  EXPECT_FALSE(fs::exists(cached("courseware/unit1/lesson.txt.tmp")));

  // The second load reads the cached copy: the store is not asked again.
  std::string again;
  manager().LoadText("courseware/unit1/lesson.txt", true, false, [&](std::string t) { again = t; });
  drain();
  EXPECT_EQ(again, "lesson text");
  EXPECT_EQ(fetches("courseware/unit1/lesson.txt"), 1u);
}

TEST_F(SaveRulesTest, AnExistingCacheFileIsReadAndNeverWrittenAgain) {
  // The picture is put straight into the cache and the store is not given it, so a load that went
  // to the server would fail.
  data.write("mapbg/1.png", pngBytes(4, 2));
  // Rewriting the file with the same bytes would pass a comparison of contents, but it would
  // change this time.
  const auto before = fs::last_write_time(cached("mapbg/1.png"));
  std::shared_ptr<engine::Texture> texture;
  manager().LoadTexture("mapbg/1.png", true, [&](auto t) { texture = t; });
  drain();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width, 4);
  EXPECT_EQ(fs::last_write_time(cached("mapbg/1.png")), before);
  EXPECT_EQ(server.requests().size(), 0u);
  EXPECT_FALSE(log.containsPart("[LoadError]"));
}

TEST_F(SaveRulesTest, APathBeginningWithHttpIsAddressedFromTheRootAndNeverSaved) {
  // The name merely starts with the letters "http" and is no URL, which shows that the rule looks
  // at the beginning of the path and nothing more. Save is on below and still nothing is kept.
  serve("http-notes.txt", "notes");
  std::string text;
  manager().LoadText("http-notes.txt", true, false, [&](std::string t) { text = t; });
  drain();
  EXPECT_EQ(text, "notes");
  EXPECT_FALSE(fs::exists(cached("http-notes.txt")));
}

TEST_F(SaveRulesTest, TwoQueuedRequestsForOnePathBothDeliverAndTheSecondReadsTheFirstsFile) {
  serve("sound/apple.wav", wavBytes(1600));
  std::vector<bool> clips;
  manager().LoadAudio("sound/apple.wav", true, [&](auto c) { clips.push_back(c != nullptr); });
  manager().LoadAudio("sound/apple.wav", true, [&](auto c) { clips.push_back(c != nullptr); });
  drain();
  EXPECT_EQ(clips, (std::vector<bool>{true, true}));
  // The second request looks in the cache when its turn comes, not when it is made, and by then
  // the first has written the file.
  EXPECT_EQ(fetches("sound/apple.wav"), 1u);
  // Both were made before the file existed, so both try to keep it; the second's move is refused and logged.
  EXPECT_TRUE(log.containsPart(afterSpace(cached("sound/apple.wav"))));
  // The refused move must leave the first request's file whole and clear away its own ".tmp".
  EXPECT_EQ(readFile(cached("sound/apple.wav")), wavBytes(1600));
  EXPECT_FALSE(fs::exists(cached("sound/apple.wav.tmp")));
}

// The save decision is taken against the data folder of the moment the
// request is made; reading and writing must use that same folder, or a
// file found missing in one folder is written into another.
TEST_F(SaveRulesTest, AQueuedRequestKeepsTheDataFolderItWasMadeUnder) {
  serve("words/a.txt", "first");
  serve("words/b.txt", "second");
  TempFolder later;
  // The different text makes a mix-up visible: if the second request read from the new folder, it
  // would deliver "stale copy" and skip the store.
  later.write("words/b.txt", "stale copy");
  std::vector<std::string> texts;
  manager().LoadText("words/a.txt", true, false, [&](std::string t) { texts.push_back(t); });
  manager().LoadText("words/b.txt", true, false, [&](std::string t) { texts.push_back(t); });
  // Switched while the first request is running and the second is waiting. From here cached()
  // names a file in the old folder and later / one in the new.
  engine::AppEnvironment::setPersistentDataPath(later.path());
  drain();
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(readFile(cached("words/b.txt")), "second");
  EXPECT_EQ(readFile(later / "words/b.txt"), "stale copy");
}

TEST_F(SaveRulesTest, AFailedCacheWriteIsLoggedAndTheResultStillArrives) {
  serve("blocked/file.bin", "bytes");
  // A plain file now holds the name "blocked", so the folder for the cache file cannot be made.
  // The bytes are delivered all the same, since a result does not depend on being saved.
  data.write("blocked", "a file where the folder should be");
  std::vector<std::uint8_t> bytes;
  manager().LoadBytes("blocked/file.bin", true, false, [&](auto b) { bytes = b; });
  drain();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "bytes");
  EXPECT_TRUE(log.containsPart(afterSpace(cached("blocked/file.bin"))));
}

TEST_F(SaveRulesTest, BytesFromThePackageRootAreCachedWithoutThePackageFolder) {
  serve("android2018/video/intro.mp4", "video bytes");
  std::vector<std::uint8_t> bytes;
  // The last flag here means the package root: the store is asked for
  // "android2018/video/intro.mp4", while the cache uses the path as the caller wrote it.
  manager().LoadBytes("video/intro.mp4", true, true, [&](auto b) { bytes = b; });
  drain();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "video bytes");
  EXPECT_EQ(readFile(cached("video/intro.mp4")), "video bytes");
  EXPECT_FALSE(fs::exists(cached("android2018")));
}

TEST_F(SaveRulesTest, GzippedTextIsDeliveredDecompressedAndCachedAsReceived) {
  const std::string document = std::string(120000, 'w') + " end of the courseware";   // more than two chunks
  serve("courseware/big", gzip(document));
  serve("courseware/plain", "as received");
  std::string unpacked, plain;
  manager().LoadText("courseware/big", true, true, [&](std::string t) { unpacked = t; });
  manager().LoadText("courseware/plain", false, false, [&](std::string t) { plain = t; });
  drain();
  EXPECT_EQ(unpacked, document);
  // The cache keeps the compressed form, so a later load from it has to unzip again. The check
  // packs the document a second time and relies on gzip giving equal bytes for equal input.
  EXPECT_EQ(readFile(cached("courseware/big")), gzip(document));
  EXPECT_EQ(plain, "as received");
}

class BundleCacheTest : public ContentStoreTest {};

TEST_F(BundleCacheTest, ALivePackageIsHandedOutAgainAtOnceWithoutARequest) {
  serve("android2018/scene/farm.ab", smallPackage());
  std::shared_ptr<engine::ContentPackage> first;
  manager().LoadAssetBundle("scene/farm.ab", true, false, [&](auto p) { first = p; });
  drain();
  ASSERT_TRUE(first);

  std::shared_ptr<engine::ContentPackage> again;
  int progressCalls = 0;
  // Unlike the other loads, a package that is still alive is answered inside the call: it skips
  // the queue, so the manager is not busy and no progress is reported. Callers must be ready for a
  // callback that runs before the call returns.
  manager().LoadAssetBundle("scene/farm.ab", true, false, [&](auto p) { again = p; },
                            [&](float, float) { ++progressCalls; });
  EXPECT_EQ(again, first) << "delivered inside the call";
  EXPECT_FALSE(manager().busy());
  EXPECT_EQ(progressCalls, 0);

  // A bare name held by a longer key is answered with that key's package.
  std::shared_ptr<engine::ContentPackage> byPart;
  // The lookup accepts a remembered key that contains the asked path: "farm.ab" is part of
  // "scene/farm.ab".
  manager().LoadAssetBundle("farm.ab", true, false, [&](auto p) { byPart = p; });
  EXPECT_EQ(byPart, first);
  EXPECT_EQ(fetches("android2018/scene/farm.ab"), 1u);
}

// Both paths are fragments of the remembered key "scene/farm.ab" (every key
// holds ""), so a lookup run before the path check would hand out the farm.
TEST_F(BundleCacheTest, ARefusedPathIsNeverAnsweredFromTheRememberedPackages) {
  serve("android2018/scene/farm.ab", smallPackage());
  std::shared_ptr<engine::ContentPackage> farm;
  manager().LoadAssetBundle("scene/farm.ab", true, false, [&](auto p) { farm = p; });
  drain();
  ASSERT_TRUE(farm);

  for (const std::string path : {"", "/farm.ab"}) {
    SCOPED_TRACE("path '" + path + "'");
    bool delivered = false;
    // Starts out as the farm, so the null seen later must have been put there by the callback.
    std::shared_ptr<engine::ContentPackage> got = farm;
    manager().LoadAssetBundle(path, true, false, [&](auto p) {
      delivered = true;
      got = p;
    });
    EXPECT_FALSE(delivered) << "not answered inside the call";
    drain();
    EXPECT_TRUE(delivered);
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(log.containsPart("[LoadError] Refused path '" + path + "'"));
    // A failed download leaves an empty entry behind, but a refused path leaves none, and the
    // farm's entry stays as it was.
    ASSERT_EQ(manager().bundles().size(), 1u) << "a refused path is not remembered";
    EXPECT_EQ(manager().bundles().front().first, "scene/farm.ab");
  }
  EXPECT_EQ(fetches("android2018/scene/farm.ab"), 1u);
}

TEST_F(BundleCacheTest, ADeadEntryIsDroppedAndThePackageLoadedAgainFromTheCache) {
  serve("android2018/scene/farm.ab", smallPackage());
  std::shared_ptr<engine::ContentPackage> first;
  manager().LoadAssetBundle("scene/farm.ab", true, false, [&](auto p) { first = p; });
  drain();
  ASSERT_TRUE(first);
  // The package is dead from here although first still points to it. A remembered entry must
  // therefore be asked whether it is alive; a pointer that is not null is not enough.
  first->unload(true);

  std::shared_ptr<engine::ContentPackage> second;
  manager().LoadAssetBundle("scene/farm.ab", true, false, [&](auto p) { second = p; });
  EXPECT_FALSE(second) << "a dead package is not handed out";
  drain();
  ASSERT_TRUE(second);
  // Because first is still held, its address cannot be used again, so differing pointers do mean a
  // new package.
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->isAlive());
  EXPECT_EQ(fetches("android2018/scene/farm.ab"), 1u) << "the second load came from the cache";
  // The new package takes the place of the dead entry; a second entry under the same key would
  // bring the dead one up again.
  ASSERT_EQ(manager().bundles().size(), 1u);
  EXPECT_EQ(manager().bundles().front().second, second);
}

TEST_F(BundleCacheTest, AFailedPackageIsRememberedEmptyAndTriedAgain) {
  serve("android2018/map/map10.ab", "", 500);
  std::vector<bool> results;
  manager().LoadAssetBundle("map/map10.ab", false, false, [&](auto p) { results.push_back(p != nullptr); });
  drain();
  ASSERT_EQ(manager().bundles().size(), 1u);
  // The failure is remembered as a key with a null package. The next call must treat that as
  // nothing loaded, or the path could not recover once the store answers properly.
  EXPECT_EQ(manager().bundles().front().second, nullptr);

  serve("android2018/map/map10.ab", smallPackage());
  manager().LoadAssetBundle("map/map10.ab", false, false, [&](auto p) { results.push_back(p != nullptr); });
  drain();
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  EXPECT_FALSE(fs::exists(cached("android2018/map/map10.ab")));
  EXPECT_FALSE(fs::exists(cached("map/map10.ab"))) << "save off: the package stays in memory";
}

TEST_F(BundleCacheTest, TwoCallsBeforeTheFirstEndsBothRunAndOnlyTheFirstResultIsKept) {
  serve("android2018/props/tree.ab", smallPackage());
  std::vector<std::shared_ptr<engine::ContentPackage>> got;
  // Neither call finds an entry, since packages are remembered when a load ends and not when it is
  // asked for. Both are queued, and each caller gets a package of its own.
  manager().LoadAssetBundle("props/tree.ab", true, false, [&](auto p) { got.push_back(p); });
  manager().LoadAssetBundle("props/tree.ab", true, false, [&](auto p) { got.push_back(p); });
  drain();
  ASSERT_EQ(got.size(), 2u);
  ASSERT_TRUE(got[0] && got[1]);
  EXPECT_NE(got[0], got[1]);
  ASSERT_EQ(manager().bundles().size(), 1u);
  // The later result does not replace the entry, so further callers share the package that the
  // first caller holds.
  EXPECT_EQ(manager().bundles().front().second, got[0]);
}

TEST_F(BundleCacheTest, ProgressGivesTheDownloadSevenTenthsThenTheOpeningAndNeverOne) {
  PackageBuilder builder;
  // Forty assets of 20000 letters make 800000 characters before packing, to give the download and
  // the opening something to report on. The letters start again after 26: asset 26 is filled with
  // "a" like asset 0.
  for (int i = 0; i < 40; ++i) {
    std::string name = "noise" + std::to_string(i);
    builder.add(name, "data", name + ".json", jsonText(std::string(20000, static_cast<char>('a' + i % 26))));
  }
  serve("android2018/sfx/big.ab", builder.build());
  std::vector<std::pair<float, float>> reports;
  bool done = false;
  manager().LoadAssetBundle("sfx/big.ab", true, false, [&](auto p) { done = p != nullptr; },
                            [&](float progress, float speed) { reports.emplace_back(progress, speed); });
  // The download, the cache file (written through to the disk) and the
  // opening run on other threads; on a loaded machine they can take longer
  // than the fixture's ten seconds of waiting. The frames only move when one
  // of them reports, so what is checked below is the order of the reports,
  // whatever their speed: the wait is bounded only against a hang.
  ASSERT_TRUE(eng().runUntil([&] { return done; }, 100000, std::chrono::minutes(5)))
      << fetches("android2018/sfx/big.ab") << " fetches, " << reports.size() << " reports, "
      << log.lines().size() << " log lines";

  ASSERT_FALSE(reports.empty());
  // Turns true at the first speed of -1 and stays so, which checks that the phases do not mix.
  // Reports of (0, 5), (0.7, 5), (0.7, -1), (0.9, -1) pass; a further (0.95, 5) would fail.
  // Exactly 0.7 is allowed on both sides, because one phase ends where the other begins.
  bool opening = false;
  float last = 0.0f;
  for (auto [progress, speed] : reports) {
    // The end is told by the callback alone. A caller waiting for progress to reach 1 would wait
    // for ever.
    EXPECT_LT(progress, 1.0f);
    EXPECT_GE(progress, last);
    last = progress;
    if (speed == -1.0f) opening = true;
    if (opening) {
      EXPECT_EQ(speed, -1.0f) << "an opening reports no speed";
      EXPECT_GE(progress, 0.7f);
    } else {
      EXPECT_LE(progress, 0.7f);
      EXPECT_GE(speed, 0.0f);
    }
  }
  EXPECT_TRUE(opening) << "the opening was reported";
  EXPECT_EQ(reports.front().first, 0.0f);
}

TEST_F(BundleCacheTest, AScrambledPackageComesFromItsHashedPathAtItsOffsetAndIsAlwaysKept) {
  const std::string path = "avatar/toonkid.ab";
  const std::string hashed = "encrypt/fd73d28c744e22a4344ac201770dd0f0";   // the MD5 of the path, lower-case hex
  // The junk depends on the path and stands in front of the real package, which begins at offset
  // junk.size(). Junk made for another path would not match what the loader skips.
  auto junk = engine::ContentPackage::bundleJunk(path);
  serve("android2018/" + hashed, std::string(junk.begin(), junk.end()) + smallPackage("kid"));

  std::shared_ptr<engine::ContentPackage> package;
  // The caller gives the plain path, with save off and the scrambled flag on; finding the hashed
  // name is the manager's work.
  manager().LoadAssetBundle(path, false, true, [&](auto p) { package = p; });
  drain();
  ASSERT_TRUE(package);
  EXPECT_EQ(package->json("word")->at("en"), "kid");
  EXPECT_TRUE(fs::exists(cached(hashed))) << "kept although save was off";
  EXPECT_FALSE(fs::exists(cached(path)));

  package->unload(true);
  // The unload above made the remembered package dead, so this call cannot be answered from memory
  // and has to open the cached file, junk included.
  std::shared_ptr<engine::ContentPackage> fromCache;
  int opening = 0;
  manager().LoadAssetBundle(path, false, true, [&](auto p) { fromCache = p; },
                            [&](float, float speed) { opening += speed == -1.0f; });
  drain();
  ASSERT_TRUE(fromCache);
  // Still one fetch, so the second package came from disk; even then its opening is reported with
  // a speed of -1.
  EXPECT_EQ(fetches("android2018/" + hashed), 1u);
  EXPECT_GT(opening, 0);
}

class SynthesizedSpeechTest : public ContentStoreTest {};

TEST_F(SynthesizedSpeechTest, RawPcmBecomesACachedWavThatTheNextLoadReadsDirectly) {
  std::string pcm(3200, '\0');   // 1600 quiet 16-bit samples
  // Sets one byte of each two-byte sample to an even number from 0 to 62 and leaves the other at
  // zero, so the sound is not pure silence.
  for (std::size_t i = 0; i < pcm.size(); i += 2) pcm[i] = static_cast<char>(i % 64);
  // The raw speech is read from the temporary folder and not from the store. Its name holds a
  // space and a "#", which would cut the name short if it were used unescaped in a URL.
  temporary.write("tts/hello #1.pcm", pcm);

  std::shared_ptr<engine::AudioClip> first;
  manager().LoadPCMGenerateByIFLYTEK("tts/hello #1.pcm", true, [&](auto c) { first = c; });
  drain();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->frequency(), 16000);
  EXPECT_EQ(first->channels(), 1);
  EXPECT_EQ(first->samples(), 1600);
  // The cached file changes its ending to ".wav". The next load must look for that name although
  // it is again asked for the ".pcm".
  ASSERT_TRUE(fs::exists(cached("tts/hello #1.wav")));
  EXPECT_EQ(readFile(cached("tts/hello #1.wav")).substr(0, 4), "RIFF");
  EXPECT_FALSE(fs::exists(cached("tts/hello #1.pcm")));

  fs::remove(temporary / "tts/hello #1.pcm");   // the next load must not need it
  std::shared_ptr<engine::AudioClip> second;
  manager().LoadPCMGenerateByIFLYTEK("tts/hello #1.pcm", true, [&](auto c) { second = c; });
  drain();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->samples(), 1600);
}

TEST_F(SynthesizedSpeechTest, AMissingFileDeliversNothing) {
  // Begins as a real clip, so that finding it empty afterwards proves the callback delivered null.
  std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::create("x", 1, 1, 16000);
  bool done = false;
  manager().LoadPCMGenerateByIFLYTEK("tts/none.pcm", true, [&](auto c) {
    clip = c;
    done = true;
  });
  until(done);
  EXPECT_FALSE(clip);
  // No server was asked, so the code is 0 where a failed store load would show an HTTP status.
  EXPECT_TRUE(log.containsPart("[LoadError] ErrorCode: 0 Msg:"));
  EXPECT_FALSE(fs::exists(cached("tts/none.wav")));
}
