// Files, folders, images, QR codes and XML of Utils: the write through
// ".tmp" that never replaces a file, names that would lead out of their
// folder, cache size and emptying with links inside, image files to
// textures, alpha formats, QR codes of magic-card links and back, and XML
// whose entities must stay unexpanded.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/utils/Texture2DExtension.h"
#include "framework/utils/UtilsFile.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/ImageCodec.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using engine::TextureFormat;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so tests that care about absence ask fs::exists instead.
std::string readAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

class UtilsFileTest : public EngineTest {
 protected:
  // GoogleTest builds a new fixture object for every test, so each one works with a TempFolder of
  // its own.
  TempFolder dir;
};

// --- PersistenceToLocal ----------------------------------------------------

TEST_F(UtilsFileTest, PersistenceToLocalMakesTheFolderAndLeavesOnlyTheFinalFile) {
  // Neither UIIcon nor cards exists yet, so the call has to make both levels.
  const std::string path = dir / "UIIcon/cards/a.png";
  Utils::PersistenceToLocal(bytesOf("picture"), path);
  EXPECT_EQ(readAll(path), "picture");
  // The bytes pass through a ".tmp" neighbour first, and its absence shows that the last step
  // moved it and did not copy it.
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

TEST_F(UtilsFileTest, PersistenceToLocalNeverReplacesAnExistingFile) {
  const std::string path = dir.write("recording/a.wav", "old");
  Utils::PersistenceToLocal(bytesOf("new"), path);

  EXPECT_EQ(readAll(path), "old");
  // The new bytes were written in full before the last step met the existing target, so that step
  // fails, "old" survives and the temporary file is left over.
  EXPECT_EQ(readAll(path + ".tmp"), "new") << "the temporary file stays beside it";
  auto errors = log.texts(core::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  const std::string suffix = "  " + path;   // "{error}  {path}"
  // Must stop the test when it fails: the sizes are unsigned, and the subtraction below would wrap
  // round for a shorter message.
  ASSERT_GT(errors[0].size(), suffix.size());
  EXPECT_EQ(errors[0].substr(errors[0].size() - suffix.size()), suffix);
  // This is the system's own wording for EEXIST, so the message has to carry the operating
  // system's error text.
  EXPECT_NE(errors[0].find("File exists"), std::string::npos) << errors[0];
}

TEST_F(UtilsFileTest, PersistenceToLocalLogsFailuresInsteadOfThrowing) {
  // A regular file occupies the name, so the folder part of the path cannot be created. The
  // failure has to end as one Error line that finishes with the path.
  dir.write("blocker", "a file where a folder should be");
  const std::string path = dir / "blocker/a.bin";
  EXPECT_NO_THROW(Utils::PersistenceToLocal(bytesOf("x"), path));
  auto errors = log.texts(core::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].ends_with("  " + path)) << errors[0];
}

// Empty data ends the call before any work on disk, so not even the parent folder appears and
// nothing is logged at any level.
TEST_F(UtilsFileTest, PersistenceToLocalOfNothingWritesNothing) {
  const std::string path = dir / "sub/empty.bin";
  Utils::PersistenceToLocal({}, path);
  EXPECT_FALSE(fs::exists(dir / "sub"));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(UtilsFileTest, PersistenceToLocalOfABareNameMakesNoFolder) {
  // The working directory belongs to the whole process, so it is saved here and put back before
  // the checks, for the sake of later tests. A bare name has no folder part to create and resolves
  // against that directory.
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  Utils::PersistenceToLocal(bytesOf("bare"), "bare.bin");
  fs::current_path(before);
  EXPECT_EQ(readAll(dir / "bare.bin"), "bare");
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

// --- Folder and file helpers -----------------------------------------------

TEST_F(UtilsFileTest, CreateFileJoinsWithTwoSlashesAndReplacesTheOldText) {
  // The old text is longer than the new one, so a write that did not truncate would leave a
  // visible tail. CreateFile also ends the text with a newline, which LoadFile hands back
  // unchanged.
  dir.write("map.txt", "a much longer old content");
  Utils::CreateFile(dir.path(), "map.txt", "{\"a\":1}");
  EXPECT_EQ(readAll(dir / "map.txt"), "{\"a\":1}\n");
  EXPECT_EQ(Utils::LoadFile(dir.path(), "map.txt"), "{\"a\":1}\n");

  Utils::DeleteFile(dir.path(), "map.txt");
  EXPECT_FALSE(fs::exists(dir / "map.txt"));
  // A missing file gives nullopt, which callers can tell from an empty file's empty string.
  EXPECT_EQ(Utils::LoadFile(dir.path(), "map.txt"), std::nullopt);
  EXPECT_NO_THROW(Utils::DeleteFile(dir.path(), "map.txt")) << "deleting a missing file is no error";
}

TEST_F(UtilsFileTest, NamesThatLeadOutOfTheFolderAreRefused) {
  const std::string folder = dir / "data";
  // The sub folder really exists, so "sub/../../outside.txt" would resolve on disk, and its
  // refusal cannot come from a missing folder.
  fs::create_directories(folder + "/sub");
  const std::string outside = dir.write("outside.txt", "keep me");
  // The explicit length 3 keeps the zero byte and the "b" behind it; built from the literal alone,
  // the string would end after "a".
  const std::vector<std::string> names = {"../outside.txt", "sub/../../outside.txt", "/../outside.txt", std::string("a\0b", 3)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_THROW(Utils::CreateFile(folder, name, "x"), std::invalid_argument);
    // Reading answers a refused name with nullopt, just as for a missing file, while creating and
    // deleting throw.
    EXPECT_EQ(Utils::LoadFile(folder, name), std::nullopt);
    EXPECT_THROW(Utils::DeleteFile(folder, name), std::invalid_argument);
    EXPECT_EQ(readAll(outside), "keep me");
  }
  // What counts is where the path ends up, not whether it contains "..": data/sub/../inside.txt
  // resolves to data/inside.txt.
  Utils::CreateFile(folder, "sub/../inside.txt", "ok");   // stays inside
  EXPECT_EQ(readAll(folder + "/inside.txt"), "ok\n");
}

TEST_F(UtilsFileTest, CreateDirectoryMakesOnlyTheFolderPartOfAFilePath) {
  // The last component is taken for a file name and left out, so only downloads/pack is made.
  // ExistDirectory below treats its whole argument as a folder and creates a/b/c.
  Utils::CreateDirectory(dir / "downloads/pack/file.ab");
  EXPECT_TRUE(fs::is_directory(dir / "downloads/pack"));
  EXPECT_FALSE(fs::exists(dir / "downloads/pack/file.ab"));
  Utils::ExistDirectory(dir / "a/b/c");
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
}

TEST_F(UtilsFileTest, WriteTextReplacesTheContentWithoutAByteOrderMark) {
  const std::string file = dir.write("note.txt", "older and longer text");
  // The character takes three bytes in UTF-8, so the exact comparison would reveal both a leading
  // byte order mark and a tail of the longer old text.
  Utils::WriteText(file, "新");
  EXPECT_EQ(readAll(file), "新");

  // The parent folder is missing, so the write fails. WriteText reports that as a single Info line
  // naming the path, unlike PersistenceToLocal, which logs at Error level.
  const std::string nowhere = dir / "missing/note.txt";
  EXPECT_NO_THROW(Utils::WriteText(nowhere, "x"));
  auto infos = log.texts(core::LogLevel::Info);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_NE(infos[0].find(nowhere), std::string::npos) << infos[0];
}

TEST_F(UtilsFileTest, AssetExistsLocalLooksOnlyInsideTheDataFolder) {
  engine::AppEnvironment::setPersistentDataPath(dir / "data");
  dir.write("data/recording/a.wav", "x");
  dir.write("secret.txt", "x");
  EXPECT_TRUE(Utils::AssetExistsLocal("recording/a.wav"));
  EXPECT_FALSE(Utils::AssetExistsLocal("recording/b.wav"));
  EXPECT_FALSE(Utils::AssetExistsLocal("recording")) << "a folder is not a file";
  // The file exists right beside the data folder, so the false answer can only come from keeping
  // the lookup inside that folder.
  EXPECT_FALSE(Utils::AssetExistsLocal("../secret.txt"));
}

// --- Cache size and emptying -----------------------------------------------

class CacheFolderTest : public UtilsFileTest {
 protected:
  // Lays out 15 bytes of real files under cache, plus one link to a folder and one to a file. Both
  // lead to the same 100-byte file outside, so code that follows a link gives itself away by size
  // or by a deleted target.
  void SetUp() override {
    UtilsFileTest::SetUp();
    dir.write("cache/ten.bin", "0123456789");
    dir.write("cache/sub/five.bin", "01234");
    dir.write("elsewhere/big.bin", std::string(100, 'x'));
    fs::create_directory_symlink(dir / "elsewhere", dir / "cache/link-to-folder");
    fs::create_symlink(dir / "elsewhere/big.bin", dir / "cache/sub/link-to-file");
  }
};

TEST_F(CacheFolderTest, SizesCountFilesOnceAndNeverThroughLinks) {
  // 10 + 5 = 15; following either link would add another 100.
  EXPECT_EQ(Utils::GetDirectorySize(dir / "cache"), 15);
  EXPECT_EQ(Utils::GetDirectorySize(dir / "no-such-folder"), 0);
  EXPECT_EQ(Utils::GetFileSize(dir / "cache"), 15);
  EXPECT_EQ(Utils::GetFileSize(dir / "cache/ten.bin"), 10);
  // A missing path throws here, while GetDirectorySize above counts a missing folder as 0. For an
  // existing folder GetFileSize returns the sum of its tree.
  EXPECT_THROW(Utils::GetFileSize(dir / "no-such-file"), fs::filesystem_error);
}

TEST_F(CacheFolderTest, RemoveDirsEmptiesTheFolderButKeepsItAndWhatLinksPointAt) {
  Utils::RemoveDirs(dir / "cache");
  EXPECT_TRUE(fs::is_directory(dir / "cache"));
  // Being empty means that the links themselves were removed as well, and the next check shows
  // that their targets were not.
  EXPECT_TRUE(fs::is_empty(dir / "cache"));
  EXPECT_EQ(readAll(dir / "elsewhere/big.bin"), std::string(100, 'x'));
  EXPECT_THROW(Utils::RemoveDirs(dir / "no-such-folder"), fs::filesystem_error);
}

// --- XML -------------------------------------------------------------------

TEST_F(UtilsFileTest, XmlEntitiesAreNeverExpandedOrFetched) {
  const std::string secret = dir.write("secret.txt", "TOP-SECRET");
  struct Case {
    std::string xml;
    std::string text;   // of <r>
  };
  // The predefined &amp; is decoded, but entities declared in a DOCTYPE stay as literal text. The
  // second case would otherwise pull in the secret file, and the third would grow to sixteen
  // letters. The DOCTYPE itself does not make parsing fail.
  const Case cases[] = {
      {"<r a='1'>plain &amp; simple</r>", "plain & simple"},
      {"<!DOCTYPE r [<!ENTITY xxe SYSTEM \"file://" + secret + "\">]><r>&xxe;</r>", "&xxe;"},
      {"<!DOCTYPE r [<!ENTITY a \"AAAA\"><!ENTITY b \"&a;&a;&a;&a;\">]><r>&b;</r>", "&b;"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.xml);
    auto document = Utils::GetXML(k.xml);
    // The text pointer refers to memory owned by the document, which must therefore stay alive
    // until the string has been copied.
    EXPECT_EQ(std::string(document->child("r").text().get()), k.text);
  }
  EXPECT_EQ(std::string(Utils::getXML("<r>x</r>")->child("r").text().get()), "x");
  // An unclosed tag, a mismatched tag, empty input and text without a root element all count as
  // errors, so callers never receive an empty document for them.
  for (const char* malformed : {"<r>", "<r></q>", "", "text only"}) {
    SCOPED_TRACE(malformed);
    EXPECT_THROW(Utils::GetXML(malformed), std::runtime_error);
  }
}

// --- Images ----------------------------------------------------------------

TEST_F(UtilsFileTest, LoadTextureTakesTheImagesOwnSize) {
  // Unequal sides reveal swapped dimensions, and a corner pixel with four different channel values
  // reveals flipped rows or mixed-up channels.
  auto picture = engine::Texture::create(3, 2);
  picture->setPixel(2, 1, {9, 8, 7, 6});
  auto png = engine::ImageCodec::encodePNG(*picture);
  const std::string file = dir.write("bg.png", std::string(png.begin(), png.end()));

  auto texture = Utils::LoadTexture(file);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width, 3);
  EXPECT_EQ(texture->height, 2);
  EXPECT_EQ(texture->getPixel(2, 1), (Color32{9, 8, 7, 6}));

  EXPECT_THROW(Utils::LoadTexture(dir / "missing.png"), std::runtime_error);
  // The content starts with the correct PNG signature, so the failure has to come from decoding
  // what follows and not just from checking the first bytes.
  EXPECT_THROW(Utils::LoadTexture(dir.write("broken.png", "\x89PNG\r\n\x1a\n-broken")), std::runtime_error);
}

TEST(Texture2DExtensionTest, IsAlphaAnswersByFormat) {
  // The answer follows a fixed list of formats, not whether a format can hold alpha: BGRA32,
  // ETC2_RGBA1 and Alpha8 all give false.
  const std::pair<TextureFormat, bool> cases[] = {
      {TextureFormat::DXT5, true},         {TextureFormat::RGBA32, true},      {TextureFormat::ARGB32, true},
      {TextureFormat::PVRTC_RGBA2, true},  {TextureFormat::PVRTC_RGBA4, true}, {TextureFormat::RGBA4444, true},
      {TextureFormat::ARGB4444, true},     {TextureFormat::ETC2_RGBA8, true},  {TextureFormat::RGB24, false},
      {TextureFormat::DXT1, false},        {TextureFormat::RGB565, false},     {TextureFormat::PVRTC_RGB4, false},
      {TextureFormat::ETC_RGB4, false},    {TextureFormat::BGRA32, false},     {TextureFormat::ETC2_RGBA1, false},
      {TextureFormat::Alpha8, false},
  };
  for (const auto& [format, alpha] : cases) {
    auto texture = engine::Texture::create(4, 4, format);
    EXPECT_EQ(Texture2DExtension::IsAlpha(texture.get()), alpha) << static_cast<int>(format);
  }
  EXPECT_FALSE(Texture2DExtension::IsAlpha(nullptr));
}

// --- QR codes --------------------------------------------------------------

/// Whether the 7 x 7 finder pattern starts at pixel column x0, row y0 counted from the top, in modules of `scale` pixels.
bool finderAt(const std::vector<Color32>& pixels, int width, int height, int x0, int y0, int scale) {
  for (int my = 0; my < 7; ++my)
    for (int mx = 0; mx < 7; ++mx) {
      bool ring = mx == 0 || my == 0 || mx == 6 || my == 6;
      bool centre = mx >= 2 && mx <= 4 && my >= 2 && my <= 4;
      int x = x0 + mx * scale + scale / 2, yFromTop = y0 + my * scale + scale / 2;
      // Rows are stored from the bottom, so the row is flipped. With height and width 120, scale 4
      // and a start of 18, the first sample is 20 from the top, which is row 99 and index 99 * 120
      // + 20 = 11900.
      const Color32& c = pixels[static_cast<std::size_t>((height - 1 - yFromTop) * width + x)];
      if ((c.r == 0) != (ring || centre)) return false;
    }
  return true;
}

TEST_F(UtilsFileTest, MagicCardLinksSurviveEncodeAndDecode) {
  const std::string site = "https://s.example.cn/nntcGF?code=vesk";
  // The last link carries 301 digits, which forces a much denser code into the same 256 pixels.
  for (const std::string& link : {site + "31024", site + "10", site + "4" + std::string(300, '7')}) {
    SCOPED_TRACE(link);
    auto texture = Utils::QREncode(link);
    // The size is asserted first because QRDecode below is told 256 x 256 and requires a matching
    // pixel count.
    ASSERT_EQ(texture->width, 256);
    ASSERT_EQ(texture->height, 256);
    EXPECT_EQ(texture->revision, 1) << "applied";
    EXPECT_EQ(Utils::QRDecode(texture->getPixels32(), 256, 256), link);
  }
}

TEST_F(UtilsFileTest, EncodeDrawsTheCodeUprightInRowsFromTheBottom) {
  // "vesk" gives a version 1 code: 21 modules + 8 of quiet zone = 29, so 4 pixels a module in 120.
  auto pixels = Utils::Encode("vesk", 120, 120);
  // The code covers 21 * 4 = 84 pixels, leaving 18 on each side. The far finders start 14 modules
  // in, since 21 - 7 = 14.
  const int scale = 4, margin = (120 - 21 * scale) / 2;
  EXPECT_TRUE(finderAt(pixels, 120, 120, margin, margin, scale)) << "top left";
  EXPECT_TRUE(finderAt(pixels, 120, 120, margin + 14 * scale, margin, scale)) << "top right";
  EXPECT_TRUE(finderAt(pixels, 120, 120, margin, margin + 14 * scale, scale)) << "bottom left";
  // A QR code has three finders, and the corner without one fixes the orientation: with the rows
  // upside down, the gap would be at the top right.
  EXPECT_FALSE(finderAt(pixels, 120, 120, margin + 14 * scale, margin + 14 * scale, scale)) << "none at the bottom right";
  EXPECT_EQ(pixels.front(), (Color32{255, 255, 255, 255}));
}

TEST_F(UtilsFileTest, ACodeInsideALargerCameraFrameIsFound) {
  const std::string link = "https://s.example.cn/nntcGF?code=vesk2318";
  auto code = Utils::QREncode(link)->getPixels32();
  std::vector<Color32> frame(640 * 480, Color32{128, 128, 128, 255});
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) frame[static_cast<std::size_t>((y + 40) * 640 + x + 300)] = code[static_cast<std::size_t>(y * 256 + x)];
  EXPECT_EQ(Utils::QRDecode(frame, 640, 480), link);
  // A frame without a code is an ordinary result, nullopt, and not an exception.
  EXPECT_EQ(Utils::QRDecode(std::vector<Color32>(640 * 480, Color32{128, 128, 128, 255}), 640, 480), std::nullopt);
}

TEST_F(UtilsFileTest, AnEmptyTextGivesABlankTextureAndALogLine) {
  auto texture = Utils::QREncode("");
  EXPECT_EQ(texture->width, 256);
  EXPECT_EQ(texture->height, 256);
  // Nothing was drawn or applied, so the revision stays 0, where a successful encode gives 1.
  EXPECT_EQ(texture->revision, 0);
  EXPECT_TRUE(log.contains("Utils.QREncode--->参数value不能为空"));
  EXPECT_EQ(Utils::QRDecode(texture->getPixels32(), 256, 256), std::nullopt);
}

TEST_F(UtilsFileTest, QRArgumentsThatCannotWorkThrow) {
  // Even at the lowest error correction, 200 bytes need a code of 53 modules a side, more than the
  // 40 pixels available.
  EXPECT_THROW(Utils::Encode(std::string(200, 'a'), 40, 40), std::invalid_argument) << "does not fit";
  // A QR code holds at most 2953 bytes, so no image size would help; this failure has a different
  // exception type from the one above.
  EXPECT_THROW(Utils::Encode(std::string(5000, 'a'), 256, 256), std::system_error) << "too long for any code";
  // Ten pixels cannot fill 4 x 4 = 16. In the next call the count does match 0 x 0, yet empty
  // dimensions are refused as well.
  EXPECT_THROW(Utils::QRDecode(std::vector<Color32>(10), 4, 4), std::invalid_argument);
  EXPECT_THROW(Utils::QRDecode({}, 0, 0), std::invalid_argument);
}

}  // namespace
