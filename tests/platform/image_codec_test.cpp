// Textures and image files: pixel access by format with rows from the
// bottom, PNG round trips, the row order of the files written and read,
// JPEG decoding with its scan limit, and damaged or hostile image bytes.

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/engine/ImageCodec.h"
#include "platform/engine/Texture.h"

namespace {

using engine::Color32;
using engine::ImageCodec;
using engine::Texture;
using engine::TextureFormat;

/// A picture whose every pixel is different: red grows to the right, green upwards, alpha varies too.
std::vector<Color32> gradient(int width, int height) {
  std::vector<Color32> colors;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      colors.push_back({static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                        static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(255 - x * 3)});
  return colors;
}

/// The top row of a PNG file as libpng itself reads it.
std::vector<std::uint8_t> topRowOf(const std::vector<std::uint8_t>& png, int& width) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  width = static_cast<int>(image.width);
  return {pixels.begin(), pixels.begin() + width * 4};
}

/// A JPEG of `width` x `height` whose top half is red and bottom half blue.
std::vector<std::uint8_t> redOverBlueJpeg(int width, int height) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    bool top = info.next_scanline < info.image_height / 2;
    for (int x = 0; x < width; ++x) {
      row[x * 3] = top ? 255 : 0;
      row[x * 3 + 1] = 0;
      row[x * 3 + 2] = top ? 0 : 255;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

/// A grey 16 x 16 progressive JPEG of `acScans` single-coefficient scans after the DC scan, each refined once.
std::vector<std::uint8_t> manyScanJpeg(int acScans) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = 16;
  info.image_height = 16;
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  std::vector<jpeg_scan_info> scans;
  scans.push_back({1, {0, 0, 0, 0}, 0, 0, 0, 0});
  for (int k = 1; k <= acScans; ++k) scans.push_back({1, {0, 0, 0, 0}, k, k, 0, 1});
  for (int k = 1; k <= acScans; ++k) scans.push_back({1, {0, 0, 0, 0}, k, k, 1, 0});
  info.scan_info = scans.data();
  info.num_scans = static_cast<int>(scans.size());
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(16, 128);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

TEST(TextureTest, PixelsConvertToAndFromEachFormatWithPixels) {
  const Color32 c{10, 20, 30, 40};
  struct Case {
    TextureFormat format;
    std::vector<std::uint8_t> bytes;   // how c is stored
    Color32 readBack;
  };
  const Case cases[] = {
      {TextureFormat::RGBA32, {10, 20, 30, 40}, c},
      {TextureFormat::ARGB32, {40, 10, 20, 30}, c},
      {TextureFormat::BGRA32, {30, 20, 10, 40}, c},
      {TextureFormat::RGB24, {10, 20, 30}, {10, 20, 30, 255}},
      {TextureFormat::Alpha8, {40}, {255, 255, 255, 40}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.format));
    auto t = Texture::create(2, 1, k.format);
    t->setPixel(1, 0, c);
    EXPECT_EQ(std::vector<std::uint8_t>(t->pixels.begin() + static_cast<long>(k.bytes.size()), t->pixels.end()), k.bytes);
    EXPECT_EQ(t->getPixel(1, 0), k.readBack);
    EXPECT_EQ(t->getPixels32()[1], k.readBack);
    t->setPixels32({c, c});
    EXPECT_EQ(t->getPixels32(), (std::vector<Color32>{k.readBack, k.readBack}));
  }
}

TEST(TextureTest, WrongCountsPositionsAndFormatsThrow) {
  auto t = Texture::create(2, 2);
  EXPECT_THROW(t->setPixels32(std::vector<Color32>(3)), std::invalid_argument);
  EXPECT_THROW(t->getPixel(2, 0), std::out_of_range);
  EXPECT_THROW(t->setPixel(0, -1, {}), std::out_of_range);
  auto compressed = Texture::create(4, 4, TextureFormat::DXT5);
  EXPECT_TRUE(compressed->pixels.empty());
  EXPECT_THROW(compressed->getPixels32(), std::logic_error);
  EXPECT_THROW(Texture::create(-1, 1), std::invalid_argument);
}

TEST(ImageCodecTest, PngRoundTripKeepsEveryPixelAndAlpha) {
  auto t = Texture::create(5, 3);   // not square, so a swapped width and height shows
  t->setPixels32(gradient(5, 3));
  auto png = ImageCodec::encodePNG(*t);
  ASSERT_TRUE(ImageCodec::isPNG(png));

  Texture back;
  std::string error;
  ASSERT_TRUE(ImageCodec::decode(png, back, &error)) << error;
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.format, TextureFormat::RGBA32);
  EXPECT_EQ(back.getPixels32(), gradient(5, 3));
}

TEST(ImageCodecTest, PngFilesHoldTheTopRowFirst) {
  auto t = Texture::create(2, 2);
  t->setPixels32({{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}});   // bottom red, top blue
  int width = 0;
  auto top = topRowOf(ImageCodec::encodePNG(*t), width);
  ASSERT_EQ(width, 2);
  EXPECT_EQ(top, (std::vector<std::uint8_t>{0, 0, 255, 255, 0, 0, 255, 255}));
}

TEST(ImageCodecTest, RgbTexturesAndOtherFormatsEncode) {
  auto rgb = Texture::create(3, 2, TextureFormat::RGB24);
  rgb->setPixel(2, 1, {1, 2, 3, 255});
  auto argb = Texture::create(3, 2, TextureFormat::ARGB32);
  argb->setPixel(2, 1, {1, 2, 3, 4});
  for (const auto& [t, expected] : {std::pair{rgb, Color32{1, 2, 3, 255}}, std::pair{argb, Color32{1, 2, 3, 4}}}) {
    Texture back;
    ASSERT_TRUE(ImageCodec::decode(ImageCodec::encodePNG(*t), back));
    EXPECT_EQ(back.getPixel(2, 1), expected);
    EXPECT_EQ(back.getPixel(0, 0), (Color32{0, 0, 0, t->format == TextureFormat::RGB24 ? std::uint8_t(255) : std::uint8_t(0)}));
  }
  EXPECT_THROW(ImageCodec::encodePNG(*Texture::create(4, 4, TextureFormat::ETC2_RGBA8)), std::logic_error);
  EXPECT_THROW(ImageCodec::encodePNG(*Texture::create(0, 0)), std::runtime_error);
}

TEST(ImageCodecTest, JpegDecodesToRgbWithTheTopRowLast) {
  auto jpeg = redOverBlueJpeg(16, 16);
  ASSERT_TRUE(ImageCodec::isJPEG(jpeg));
  Texture t;
  std::string error;
  ASSERT_TRUE(ImageCodec::decode(jpeg, t, &error)) << error;
  EXPECT_EQ(t.width, 16);
  EXPECT_EQ(t.height, 16);
  EXPECT_EQ(t.format, TextureFormat::RGB24);
  Color32 bottom = t.getPixel(8, 2), top = t.getPixel(8, 13);
  EXPECT_GT(bottom.b, 200);
  EXPECT_LT(bottom.r, 50);
  EXPECT_GT(top.r, 200);
  EXPECT_LT(top.b, 50);
}

TEST(ImageCodecTest, ProgressiveJpegsDecodeUpToTheScanLimit) {
  Texture t;
  std::string error;
  EXPECT_TRUE(ImageCodec::decode(manyScanJpeg(40), t, &error)) << error;   // 81 scans
  EXPECT_EQ(t.getPixel(3, 3).r, 128);
  EXPECT_FALSE(ImageCodec::decode(manyScanJpeg(63), t, &error));   // 127 scans
  EXPECT_EQ(error, "more than 100 JPEG scans");
}

TEST(ImageCodecTest, DamagedOrHostileBytesFailWithoutTouchingTheTexture) {
  auto t = Texture::create(4, 4);
  t->setPixels32(gradient(4, 4));
  auto png = ImageCodec::encodePNG(*t);
  auto jpeg = redOverBlueJpeg(32, 32);

  std::vector<std::uint8_t> hugePng = png;   // the header claims 100000 x 100000 pixels
  for (int at : {16, 20}) {
    hugePng[at] = 0x00, hugePng[at + 1] = 0x01, hugePng[at + 2] = 0x86, hugePng[at + 3] = 0xA0;
  }
  std::vector<std::uint8_t> wideAndTallPng = png;   // 8000 x 8000: each side allowed, the pixel count not
  for (int at : {16, 20}) {
    wideAndTallPng[at] = 0x00, wideAndTallPng[at + 1] = 0x00, wideAndTallPng[at + 2] = 0x1F, wideAndTallPng[at + 3] = 0x40;
  }
  std::vector<std::uint8_t> corruptPng = png;
  for (std::size_t i = 40; i < corruptPng.size() - 12; ++i) corruptPng[i] ^= 0x5A;

  const std::vector<std::vector<std::uint8_t>> inputs = {
      {},
      {1, 2, 3, 4, 5},
      {png.begin(), png.begin() + 8},
      {png.begin(), png.begin() + static_cast<long>(png.size() / 2)},
      hugePng,
      wideAndTallPng,
      corruptPng,
      {jpeg.begin(), jpeg.begin() + 4},
      {jpeg.begin(), jpeg.begin() + 200},
  };
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(i);
    Texture into = *t;
    std::string error;
    bool ok = ImageCodec::decode(inputs[i], into, &error);
    if (!ok) {
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(into.width, 4);
      EXPECT_EQ(into.getPixels32(), gradient(4, 4));
    } else {
      // libjpeg pads a truncated scan with grey and says so only as a warning.
      EXPECT_EQ(i, inputs.size() - 1);
      EXPECT_EQ(into.width, 32);
    }
  }
}

}  // namespace
