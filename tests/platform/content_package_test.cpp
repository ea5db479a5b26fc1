// Content packages: opening (file, offset, memory, on a worker), listing,
// reading, unloading, the offset rule shared with tools/pack_content.py,
// and refusal of damaged or hostile packages.

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/EngineTest.h"
#include "support/TempFolder.h"
#include "platform/core/WorkerThreads.h"
#include "platform/engine/ContentPackage.h"

using engine::ContentAssetType;
using engine::ContentEncoding;
using engine::ContentPackage;

// The allocations of this binary pass through here so that a test can see
// how much a read asks for: while the calling thread is watched, the largest
// single request and the sum are kept. Unwatched, it is plain malloc.
namespace allocations {
// Builds zip archives, opens them as content packages from a file, from memory or on a worker, and
// checks what they list, return or refuse. makeZip produces the bytes, declareSize can make their
// headers lie about a size, and expectGoodPackage holds the answers shared by the ways of opening.
// The replaced operators new and delete send this binary's unaligned allocations through take(),
// so that during() can measure what a read asks for. These counters are per thread, so work on
// another thread is not seen.
thread_local bool t_watched = false;
// The largest single request shows a buffer sized by a declared length, which a sum of small
// requests could hide.
thread_local std::size_t t_largest = 0;
// Sums what was requested; frees are not subtracted, so this is no measure of memory in use.
thread_local std::size_t t_total = 0;

// Watches what `work` allocates on this thread.
struct Seen {
  std::size_t largest, total;
};
// Starts from zero and counts until `work` returns. Calls must not nest: an inner one would clear
// the outer counts and end the watch early. The std::function is built before the watch starts, so
// its own allocation is not counted.
Seen during(const std::function<void()>& work) {
  t_largest = t_total = 0;
  t_watched = true;
  work();
  t_watched = false;
  return {t_largest, t_total};
}
}  // namespace allocations

// Every unaligned form is replaced, so that each new meets its own delete:
// a form left to the library would pair its allocation with our free.
namespace allocations {
// Returns null on failure and leaves it to the caller whether that throws. Nothing in here may
// allocate with new, which would call back into this function.
void* take(std::size_t size) noexcept {
  if (t_watched) {
    t_largest = std::max(t_largest, size);
    t_total += size;
  }
  // malloc(0) may return null, which would look like a failure, while new must give a real pointer
  // even for size 0.
  return std::malloc(size ? size : 1);
}
// The throwing forms of new may not return null, so a failed take becomes bad_alloc.
void* takeOrThrow(std::size_t size) {
  if (void* memory = take(size)) return memory;
  throw std::bad_alloc();
}
}  // namespace allocations

void* operator new(std::size_t size) { return allocations::takeOrThrow(size); }
void* operator new[](std::size_t size) { return allocations::takeOrThrow(size); }
// The nothrow forms promise null instead of an exception and so use take directly.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocations::take(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocations::take(size); }
// The memory came from malloc, so it must go back through free. Deleting null is allowed, and free
// accepts it.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
// The compiler may choose these sized forms; free needs no size, so it is ignored.
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
// Called when a constructor throws after a nothrow new.
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Writes a zip holding `entries` (deflated, in order) with libzip and returns its bytes.
std::string makeZip(const TempFolder& folder, const Entries& entries) {
  // Every call reuses this name, so a caller that needs a file to stay writes the returned bytes
  // under a name of its own.
  std::string path = folder / "built.zip";
  std::remove(path.c_str());
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  // EXPECT_NE does not leave the function, so this return keeps libzip from getting a null
  // archive.
  if (!archive) return {};
  for (const auto& [name, data] : entries) {
    // The source refers to the entry's bytes without copying them, and the final 0 tells libzip
    // not to free them. `entries` must therefore stay alive until zip_close, which reads them.
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
  }
  // libzip writes the file on closing, so reading it any earlier would find no finished archive.
  EXPECT_EQ(zip_close(archive), 0);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Rewrites the uncompressed size the archive declares for `name`, in its
// local header and in the central directory, so that both agree on the lie.
void declareSize(std::string& zipBytes, const std::string& name, std::uint32_t size) {
  // Zip numbers are stored low byte first. The casts keep bytes from 0x80 up from turning
  // negative; the bytes 0D 00 give 13, the length of "manifest.json".
  auto u16 = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(zipBytes[at]) |
                                    (static_cast<unsigned char>(zipBytes[at + 1]) << 8));
  };
  // Writes the low byte first as well: 4 becomes 04 00 00 00, and 300 MiB, 0x12C00000, becomes 00
  // 00 C0 12.
  auto put32 = [&](std::size_t at) {
    for (int i = 0; i < 4; ++i) zipBytes[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  };
  int patched = 0;
  // A central header has 46 fixed bytes before its name and a local one 30, so this bound keeps
  // the fixed offsets used below inside the text.
  for (std::size_t at = 0; at + 46 < zipBytes.size(); ++at) {
    // The length is compared as well as the text, because a longer name that begins with `name`
    // would match otherwise.
    if (zipBytes.compare(at, 4, "PK\x03\x04") == 0 && zipBytes.compare(at + 30, name.size(), name) == 0 &&
        u16(at + 26) == name.size()) {
      // The uncompressed size sits at byte 22 of a local header and at byte 24 of a central one.
      // The compressed size beside it is left as it is, so the entry's data can still be found.
      put32(at + 22);
      ++patched;
    } else if (zipBytes.compare(at, 4, "PK\x01\x02") == 0 && zipBytes.compare(at + 46, name.size(), name) == 0 &&
               u16(at + 28) == name.size()) {
      put32(at + 24);
      ++patched;
    }
  }
  // A failed ASSERT leaves this function only; the calling test runs on with the failure recorded.
  ASSERT_EQ(patched, 2) << "entry " << name << " not found in both headers";
}

std::vector<std::uint8_t> toBytes(const std::string& text) { return {text.begin(), text.end()}; }

// The types are mixed on purpose: queries by type must filter and still keep this order. One entry
// has a class, and one file ending is in capitals.
const char* kManifest = R"({"assets": [
  {"name": "course", "type": "data", "file": "data/course.json"},
  {"name": "apple", "type": "texture", "file": "pictures/apple.png"},
  {"name": "apple-word", "type": "audio", "file": "sounds/apple.mp3"},
  {"name": "card", "type": "template", "file": "templates/card.json"},
  {"name": "start", "type": "scene", "file": "scenes/start.json"},
  {"name": "words", "type": "data", "class": "WordList", "file": "data/words.json"},
  {"name": "bell", "type": "audio", "file": "sounds/bell.OGG"}
]})";

// Holds one entry for each file the manifest names. The picture has just a PNG signature before
// plain text, which is enough because the package hands out bytes without decoding them.
Entries goodEntries() {
  return {{"manifest.json", kManifest},
          {"data/course.json", R"({"units": [1, 2, 3], "title": "Fruit"})"},
          {"pictures/apple.png", std::string("\x89PNG\r\n\x1a\n-not-decoded-here", 25)},
          {"sounds/apple.mp3", "ID3-mp3-bytes"},
          {"templates/card.json", R"({"name": "Card", "children": [{"name": "Face"}]})"},
          {"scenes/start.json", R"({"objects": []})"},
          {"data/words.json", R"(["apple", "banana"])"},
          {"sounds/bell.OGG", "OggS"}};
}

std::vector<std::string> namesOf(const std::vector<const engine::ContentAsset*>& assets) {
  std::vector<std::string> names;
  for (const auto* asset : assets) names.push_back(asset->name);
  return names;
}

// Everything a well-formed package must answer, whichever way it was opened.
void expectGoodPackage(const ContentPackage& package) {
  // The listing follows the manifest's order and not the alphabet.
  std::vector<std::string> all;
  for (const auto& asset : package.assets()) all.push_back(asset.name);
  EXPECT_EQ(all, (std::vector<std::string>{"course", "apple", "apple-word", "card", "start", "words", "bell"}));
  EXPECT_EQ(namesOf(package.assetsOfType(ContentAssetType::Data)), (std::vector<std::string>{"course", "words"}));
  EXPECT_EQ(namesOf(package.assetsOfType(ContentAssetType::Audio)), (std::vector<std::string>{"apple-word", "bell"}));
  EXPECT_TRUE(package.assetsOfType(ContentAssetType::Texture).size() == 1);
  EXPECT_EQ(namesOf(package.assetsOfClass("WordList")), (std::vector<std::string>{"words"}));
  EXPECT_TRUE(package.assetsOfClass("MapProfile").empty());

  // Stops here on null, since the following lines dereference the result.
  ASSERT_NE(package.firstOfType(ContentAssetType::Audio), nullptr);
  EXPECT_EQ(package.firstOfType(ContentAssetType::Audio)->name, "apple-word");
  EXPECT_EQ(package.firstOfType(ContentAssetType::Audio)->encoding, ContentEncoding::Mp3);
  // The file ends in .OGG, so the ending must be compared without regard to case.
  EXPECT_EQ(package.find("bell")->encoding, ContentEncoding::Ogg);
  EXPECT_EQ(package.firstOfType(ContentAssetType::Texture)->encoding, ContentEncoding::Png);
  EXPECT_EQ(package.firstOfType(ContentAssetType::Scene)->name, "start");
  EXPECT_EQ(package.find("missing"), nullptr);

  auto course = package.json("course");
  ASSERT_NE(course, nullptr);
  EXPECT_EQ((*course)["title"], "Fruit");
  EXPECT_EQ((*course)["units"].size(), 3u);
  EXPECT_EQ((*package.json("words"))[1], "banana");
  ASSERT_NE(package.json("card"), nullptr);
  EXPECT_EQ((*package.json("card"))["children"][0]["name"], "Face");
  EXPECT_EQ(package.json("apple"), nullptr) << "a texture has no JSON";

  // bytes() serves any type, including those json() refuses, and gives the content back unchanged.
  auto picture = package.bytes("apple");
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(*picture, toBytes(std::string("\x89PNG\r\n\x1a\n-not-decoded-here", 25)));
  EXPECT_FALSE(package.bytes("missing").has_value());
  EXPECT_TRUE(package.isAlive());
}

class ContentPackageTest : public EngineTest {
 protected:
  TempFolder temp;
};

TEST_F(ContentPackageTest, OpensFromFileAndMemoryListingAndReadingAssets) {
  std::string zipBytes = makeZip(temp, goodEntries());
  std::string path = temp.write("course.pkg", zipBytes);

  auto fromFile = ContentPackage::openFile(path);
  ASSERT_TRUE(fromFile.ok()) << fromFile.error;
  EXPECT_TRUE(fromFile.error.empty());
  expectGoodPackage(*fromFile.package);

  auto fromMemory = ContentPackage::openMemory(toBytes(zipBytes));
  ASSERT_TRUE(fromMemory.ok()) << fromMemory.error;
  expectGoodPackage(*fromMemory.package);
}

TEST_F(ContentPackageTest, OpensAtAnOffsetOnly) {
  std::string zipBytes = makeZip(temp, goodEntries());
  // 300 bytes without a zip signature, so the archive begins exactly at offset 300.
  std::string junk(300, '\x5a');
  std::string path = temp.write("scrambled.pkg", junk + zipBytes);

  auto atOffset = ContentPackage::openFile(path, junk.size());
  ASSERT_TRUE(atOffset.ok()) << atOffset.error;
  expectGoodPackage(*atOffset.package);

  // Offset 293 lands in the junk, and 301 cuts off the archive's first byte: the start must be
  // exact and is not searched for. 300 plus the archive's size is the end of the file, which
  // already counts as past it because no byte is left.
  struct Case { std::uint64_t offset; const char* reason; };
  for (Case c : {Case{junk.size() - 7, "not a zip archive"}, Case{junk.size() + 1, "not a zip archive"},
                 Case{junk.size() + zipBytes.size(), "past the end"}, Case{1u << 30, "past the end"}}) {
    auto result = ContentPackage::openFile(path, c.offset);
    EXPECT_FALSE(result.ok()) << "offset " << c.offset;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.offset << ": " << result.error;
  }
  EXPECT_NE(ContentPackage::openFile(temp / "absent.pkg").error.find("cannot read"), std::string::npos);
}

TEST_F(ContentPackageTest, OpenOnAWorkerReportsProgressAndArrivesOnTheMainThread) {
  std::string path = temp.write("course.pkg", makeZip(temp, goodEntries()));
  auto operation = ContentPackage::openAsync(path);
  // A second open that must fail runs alongside, to show that each operation carries its own
  // outcome.
  auto failing = ContentPackage::openAsync(temp / "absent.pkg");

  // Full progress must not show before the result can be taken, or a caller that waits for 1.0
  // would read an empty result.
  bool fullBeforeDone = false;
  auto watch = [&](const ContentPackage::OpenOperation& op) {
    float progress = op.progress();
    EXPECT_GE(progress, 0.0f);
    if (progress >= 1.0f && !op.isDone()) fullBeforeDone = true;
  };
  // Nothing is posted back before a frame drains the dispatcher.
  EXPECT_FALSE(operation->isDone());
  // These hold however fast the worker is: even a finished open cannot report itself before a
  // frame has run.
  EXPECT_LT(operation->progress(), 1.0f);
  EXPECT_FALSE(operation->result().ok());
  // Once the worker has ended, its result waits in the dispatcher: the
  // operation is nearly through but not done until a frame drains it.
  core::WorkerThreads::instance().joinAll();
  EXPECT_FALSE(operation->isDone());
  EXPECT_GE(operation->progress(), 0.9f);
  EXPECT_LT(operation->progress(), 1.0f);
  EXPECT_LT(failing->progress(), 1.0f);
  // The condition also checks the progress each time it is asked, so a value of 1.0 on the way is
  // noticed.
  ASSERT_TRUE(eng().runUntil([&] {
    watch(*operation);
    watch(*failing);
    return operation->isDone() && failing->isDone();
  }));
  EXPECT_FALSE(fullBeforeDone);
  EXPECT_EQ(operation->progress(), 1.0f);
  ASSERT_TRUE(operation->result().ok()) << operation->result().error;
  expectGoodPackage(*operation->result().package);

  // A failed open also ends with full progress, so one waiting loop serves both outcomes.
  EXPECT_EQ(failing->progress(), 1.0f);
  EXPECT_FALSE(failing->result().ok());
  EXPECT_NE(failing->result().error.find("cannot read"), std::string::npos) << failing->result().error;
}

TEST_F(ContentPackageTest, RefusesDamagedAndHostilePackagesWithAReason) {
  // Adds a valid a.json to the archive in any case, so that the package is refused for the
  // manifest or entry under test and not for an absent file.
  auto withManifest = [](std::string manifest, Entries more = {}) {
    Entries entries{{"manifest.json", std::move(manifest)}, {"a.json", "{}"}};
    entries.insert(entries.end(), more.begin(), more.end());
    return entries;
  };
  // The texts go into the JSON as they are, so they must be escaped for it already: the backslash
  // case passes two backslashes, which the parser reads as one.
  auto one = [](const char* type, const char* file) {
    return std::string(R"({"assets": [{"name": "a", "type": ")") + type + R"(", "file": ")" + file + R"("}]})";
  };
  struct Case {
    const char* what;
    std::function<std::string(const TempFolder&)> build;
    // A part of the expected error and not the whole, which may also name the file or asset.
    const char* reason;
  };
  std::vector<Case> cases = {
      {"not a zip", [](const TempFolder&) { return std::string("just some text, long enough to look at"); },
       "not a zip archive"},
      {"truncated", [&](const TempFolder& t) {
         std::string z = makeZip(t, goodEntries());
         // A zip keeps its directory at the end, so half the file has lost it.
         return z.substr(0, z.size() / 2);
       }, "not a zip archive"},
      {"cut before the directory end", [&](const TempFolder& t) {
         std::string z = makeZip(t, goodEntries());
         // The closing record is 22 bytes long without a comment; five bytes less leave it
         // incomplete, though the entries are whole.
         return z.substr(0, z.size() - 5);
       }, "not a zip archive"},
      {"no manifest", [](const TempFolder& t) { return makeZip(t, {{"a.json", "{}"}}); }, "no manifest.json"},
      {"manifest not JSON", [&](const TempFolder& t) { return makeZip(t, withManifest("{\"assets\": [")); },
       "not JSON"},
      {"manifest without a list", [&](const TempFolder& t) { return makeZip(t, withManifest(R"({"assets": {}})")); },
       "no \"assets\" list"},
      {"asset without a file", [&](const TempFolder& t) {
         return makeZip(t, withManifest(R"({"assets": [{"name": "a", "type": "data"}]})"));
       }, "no text \"file\""},
      {"asset with a number for a name", [&](const TempFolder& t) {
         return makeZip(t, withManifest(R"({"assets": [{"name": 3, "type": "data", "file": "a.json"}]})"));
       }, "no text \"name\""},
      {"class that is no text", [&](const TempFolder& t) {
         return makeZip(t, withManifest(R"({"assets": [{"name": "a", "type": "data", "class": 1, "file": "a.json"}]})"));
       }, "\"class\" is not a text"},
      {"unknown type", [&](const TempFolder& t) { return makeZip(t, withManifest(one("model", "a.json"))); },
       "unknown type \"model\""},
      {"missing file", [&](const TempFolder& t) { return makeZip(t, withManifest(one("data", "b.json"))); },
       "missing file b.json"},
      {"climbing path", [&](const TempFolder& t) { return makeZip(t, withManifest(one("data", "x/../a.json"))); },
       "unsafe path"},
      {"absolute path", [&](const TempFolder& t) { return makeZip(t, withManifest(one("data", "/etc/a.json"))); },
       "unsafe path"},
      {"backslash path", [&](const TempFolder& t) { return makeZip(t, withManifest(one("data", "x\\\\a.json"))); },
       "unsafe path"},
      {"drive path", [&](const TempFolder& t) { return makeZip(t, withManifest(one("data", "C:/a.json"))); },
       "unsafe path"},
      {"climbing entry not in the manifest", [&](const TempFolder& t) {
         // The manifest names just the valid a.json, so the refusal shows that the archive's own
         // names are checked too.
         return makeZip(t, withManifest(one("data", "a.json"), {{"../../evil.sh", "x"}}));
       }, "unsafe path in archive"},
      {"texture of an unknown kind", [&](const TempFolder& t) {
         return makeZip(t, withManifest(one("texture", "a.gif"), {{"a.gif", "GIF89a"}}));
       }, "file ending"},
      {"audio of an unknown kind", [&](const TempFolder& t) {
         return makeZip(t, withManifest(one("audio", "a.json")));
       }, "file ending"},
      {"name used twice", [&](const TempFolder& t) {
         return makeZip(t, withManifest(R"({"assets": [{"name": "a", "type": "data", "file": "a.json"},
                                                        {"name": "a", "type": "data", "file": "a.json"}]})"));
       }, "name used twice"},
      // libzip's consistency check refuses it before our own listing does.
      {"entry named twice", [&](const TempFolder& t) {
         // libzip does not add the same name twice, so the entry is built as b.json and renamed in
         // the bytes. Both names have the same length, which keeps the offsets in the archive
         // valid.
         std::string z = makeZip(t, withManifest(one("data", "a.json"), {{"b.json", "[]"}}));
         // Changes the local header and the directory alike. The search can go on from the same
         // place because the hit no longer matches.
         for (auto at = z.find("b.json"); at != std::string::npos; at = z.find("b.json", at)) z[at] = 'a';
         return z;
       }, "the archive names an entry twice"},
      {"oversized entry declared", [&](const TempFolder& t) {
         std::string z = makeZip(t, withManifest(one("data", "a.json")));
         declareSize(z, "a.json", 300u * 1024 * 1024);
         return z;
       }, "too large"},
      {"oversized manifest declared", [&](const TempFolder& t) {
         std::string z = makeZip(t, withManifest(one("data", "a.json")));
         // Stays below 0xFFFFFFFF, which zip reserves to say that the size is stored elsewhere.
         declareSize(z, "manifest.json", 0xFFFFFFF0u);
         return z;
       }, "too large"},
  };
  for (const auto& c : cases) {
    std::string bytes = c.build(temp);
    std::string path = temp.write("bad.pkg", bytes);
    auto fromFile = ContentPackage::openFile(path);
    // The same bytes are opened both ways, so neither way can skip a check the other makes.
    auto fromMemory = ContentPackage::openMemory(toBytes(bytes));
    for (const auto* result : {&fromFile, &fromMemory}) {
      EXPECT_FALSE(result->ok()) << c.what;
      EXPECT_NE(result->error.find(c.reason), std::string::npos) << c.what << ": " << result->error;
    }
  }
  // No bytes at all must give an error as well.
  EXPECT_FALSE(ContentPackage::openMemory({}).ok());
}

TEST_F(ContentPackageTest, AnEntryInflatingPastItsDeclaredSizeReadsAsDamaged) {
  Entries entries{{"manifest.json", R"({"assets": [{"name": "a", "type": "data", "file": "a.json"},
                                                     {"name": "b", "type": "data", "file": "b.json"}]})"},
                  {"a.json", R"({"long": "enough to be more than four bytes"})"},
                  {"b.json", "[1]"}};
  std::string z = makeZip(temp, entries);
  // The entry holds far more than 4 bytes. Opening compares just the headers, which agree, so the
  // lie comes out when the entry is read.
  declareSize(z, "a.json", 4);
  auto opened = ContentPackage::openMemory(toBytes(z));
  ASSERT_TRUE(opened.ok()) << opened.error;
  EXPECT_FALSE(opened.package->bytes("a").has_value());
  EXPECT_EQ(opened.package->json("a"), nullptr);
  ASSERT_NE(opened.package->json("b"), nullptr) << "other entries stay readable";
}

// A few hundred bytes that declare an entry of the largest size allowed:
// the open accepts the declaration, so the read is what must not believe it.
TEST_F(ContentPackageTest, AnEntryDeclaredHugeCostsOnlyWhatItHoldsAndFailsOnce) {
  Entries entries{{"manifest.json", R"({"assets": [{"name": "a", "type": "data", "file": "a.json"},
                                                     {"name": "b", "type": "data", "file": "b.json"}]})"},
                  {"a.json", R"({"small": true})"},
                  {"b.json", "[1]"}};
  std::string z = makeZip(temp, entries);
  // With an archive this small, a large request during the read can come only from the declared
  // size.
  ASSERT_LT(z.size(), 1024u);
  // Exactly the limit, which opening still accepts; one byte less would not test the edge.
  declareSize(z, "a.json", static_cast<std::uint32_t>(ContentPackage::kMaxEntrySize));
  const std::string path = temp.write("huge.pkg", z);
  auto fromFile = ContentPackage::openFile(path);
  auto fromMemory = ContentPackage::openMemory(toBytes(z));
  for (const auto* opened : {&fromFile, &fromMemory}) {
    ASSERT_TRUE(opened->ok()) << opened->error;
    const ContentPackage& package = *opened->package;
    ASSERT_EQ(package.find("a")->size, ContentPackage::kMaxEntrySize);

    // Starts with a value, so that an empty optional afterwards must have come from the read.
    std::optional<std::vector<std::uint8_t>> read = std::vector<std::uint8_t>{};
    auto first = allocations::during([&] { read = package.bytes("a"); });
    EXPECT_FALSE(read.has_value());
    EXPECT_GT(first.largest, 0u) << "the watch sees the read's buffer";
    EXPECT_LT(first.largest, 1024u * 1024) << "allocated by the declared size";

    // A package remembers that an entry failed, and bytes() and json() share that memory. Both
    // calls together must stay under 1 KiB, too little for another attempt at inflating.
    auto again = allocations::during([&] {
      read = package.bytes("a");
      EXPECT_EQ(package.json("a"), nullptr);
    });
    EXPECT_FALSE(read.has_value());
    EXPECT_LT(again.total, 1024u) << "a failed entry is inflated again";
    ASSERT_NE(package.json("b"), nullptr) << "other entries stay readable";
  }
}

TEST_F(ContentPackageTest, UnloadClosesThePackageAndKeepsLoadedJsonUnlessAskedToDropIt) {
  std::string path = temp.write("course.pkg", makeZip(temp, goodEntries()));
  for (bool withObjects : {false, true}) {
    auto opened = ContentPackage::openFile(path);
    ASSERT_TRUE(opened.ok()) << opened.error;
    auto& package = *opened.package;
    // Loaded before the unload on purpose: "course" is then kept by the package, while "words" has
    // not been read yet.
    auto held = package.json("course");
    ASSERT_NE(held, nullptr);

    package.unload(withObjects);
    EXPECT_FALSE(package.isAlive());
    EXPECT_EQ((*held)["title"], "Fruit") << "what a caller holds outlives the unload";
    // After unload(false) the loaded object is still handed out; after unload(true) the package
    // has let go of it, and just the caller's own hold keeps it alive.
    EXPECT_EQ(package.json("course") != nullptr, !withObjects) << "withObjects " << withObjects;
    EXPECT_EQ(package.json("words"), nullptr) << "nothing new is read after an unload";
    EXPECT_FALSE(package.bytes("apple").has_value());
    EXPECT_EQ(package.assets().size(), 7u) << "the listing stays";
    package.unload(true);   // a second unload is harmless
    EXPECT_FALSE(package.isAlive());
  }
}

// The offset rule of scrambled packages, with values computed by
// tools/pack_content.py --offsets (tests/tools/pack_content_test.py holds the same table).
TEST(ContentPackageOffsetRule, MatchesThePackersTable) {
  struct Row { const char* path; std::uint32_t offset; };
  const Row table[] = {
      {"", 114},
      {"a", 99},
      {"course/unit1.pkg", 449},
      {"maps/Grade1/Map_01.bundle", 339},
      {"sounds/apple.mp3", 908},
      {"\xe6\x95\x99\xe6\x9d\x90/\xe7\xac\xac\xe4\xb8\x80\xe8\xaf\xbe.pkg", 552},
      {"textures/cards_ABC.bundle", 664},
      {"scene/Start", 614},
  };
  for (const auto& row : table) {
    EXPECT_EQ(ContentPackage::bundleOffset(row.path), row.offset) << row.path;
    // The junk is as long as the offset, so writing junk and then the zip puts the archive where
    // openFile looks: for "a" that is after 99 bytes.
    EXPECT_EQ(ContentPackage::bundleJunk(row.path).size(), row.offset) << row.path;
    // Offsets run from 16 to 1024, so even the smallest leaves some junk before the archive. An
    // empty path is valid and follows the same rule.
    EXPECT_GE(row.offset, 16u);
    EXPECT_LT(row.offset, 16u + 1009u);
  }
  // The junk depends on the path alone and so repeats; for "a" it must also differ from 99 zero
  // bytes.
  EXPECT_EQ(ContentPackage::bundleJunk("a"), ContentPackage::bundleJunk("a"));
  EXPECT_NE(ContentPackage::bundleJunk("a"), std::vector<std::uint8_t>(99, 0));
}

TEST_F(ContentPackageTest, ReadsAScrambledPackageBuiltByThePacker) {
  // Written out of order, since the packer is expected to list by name. It drops the file ending,
  // keeps the folder in the name and takes .template.json as a template instead of data.
  temp.write("in/b_words.json", R"(["apple"])");
  temp.write("in/a_course.json", R"({"title": "Fruit"})");
  temp.write("in/card.template.json", R"({"name": "Card"})");
  temp.write("in/pictures/apple.PNG", "png-bytes");
  temp.write("in/sounds/apple.wav", "RIFF");
  const std::string name = "course/unit1.pkg";
  std::string output = temp / "unit1.pkg";
  std::string command = std::string("python3 ") + PACK_CONTENT_TOOL + " " + (temp / "in") + " -o " + output +
                        " --scramble " + name;
  // Waits until the packer has ended, so the output is complete; without it the rest of the test
  // has nothing to read.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::ifstream in(output, std::ios::binary);
  std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  auto junk = ContentPackage::bundleJunk(name);
  // Must come before std::equal, which reads as many bytes from the file as the junk has.
  ASSERT_GT(file.size(), junk.size());
  EXPECT_TRUE(std::equal(junk.begin(), junk.end(), file.begin())) << "the packer's junk differs from ours";

  // The offset comes from the name given to --scramble and not from the output path. Another name
  // would as a rule lead to another offset and miss the archive's start.
  auto operation = ContentPackage::openAsync(output, ContentPackage::bundleOffset(name));
  ASSERT_TRUE(eng().runUntil([&] { return operation->isDone(); }));
  ASSERT_TRUE(operation->result().ok()) << operation->result().error;
  const auto& package = *operation->result().package;
  std::vector<std::pair<std::string, std::string>> listed;
  for (const auto& asset : package.assets()) listed.emplace_back(asset.name, ContentPackage::typeName(asset.type));
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{{"a_course", "data"},
                                                                      {"b_words", "data"},
                                                                      {"card", "template"},
                                                                      {"pictures/apple", "texture"},
                                                                      {"sounds/apple", "audio"}}));
  EXPECT_EQ((*package.json("a_course"))["title"], "Fruit");
  // The input ends in .PNG, so neither the packer nor the package may depend on lower case.
  EXPECT_EQ(package.find("pictures/apple")->encoding, ContentEncoding::Png);
  EXPECT_EQ(*package.bytes("sounds/apple"), toBytes("RIFF"));
}

}  // namespace
