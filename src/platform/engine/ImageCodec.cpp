/*
 * Turns PNG or JPEG bytes into a texture, and a texture back into PNG bytes. The leading bytes
 * pick the decoder; either one reads the header, has the size checked, and only then allocates
 * pixels and decodes into a scratch result, which reaches the texture only on success. Pixel rows
 * are held bottom first while both file formats run top first, so each path flips them. Decoding
 * reports failure by returning false with a reason, whereas encoding throws.
 */
#include "platform/engine/ImageCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>

namespace engine {
namespace {

struct Decoded {
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::RGBA32;
  std::vector<std::uint8_t> pixels;   // rows bottom first
};

bool sizeAccepted(std::uint32_t width, std::uint32_t height, std::string& error) {
  if (width == 0 || height == 0) {
    error = "the image has no pixels";
    return false;
  }
  if (width > static_cast<std::uint32_t>(ImageCodec::kMaxSide) || height > static_cast<std::uint32_t>(ImageCodec::kMaxSide)) {
    error = "the image is too large: " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  // The limit is inclusive: 8192 x 4096 is exactly kMaxPixels and passes, 8192 x 4097 is refused,
  // and 16384 x 16384 gets through the side test only to fail here.
  if (static_cast<long long>(width) * height > ImageCodec::kMaxPixels) {
    error = "the image has too many pixels: " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  return true;
}

bool decodePNG(std::span<const std::uint8_t> bytes, Decoded& out, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // Reads the header only. When this call fails libpng has already released its own state, so
  // png_image_free is needed only on the later exits.
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = image.message;
    return false;
  }
  if (!sizeAccepted(image.width, image.height, error)) {
    png_image_free(&image);
    return false;
  }
  // Has to be set before the size and stride macros, which work from it: a 3 x 2 picture takes 24
  // bytes with a stride of -12, so its top row lands at byte 12 and its bottom row at byte 0.
  image.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.format = TextureFormat::RGBA32;
  out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
  // A negative stride has libpng write the top row last: rows bottom first.
  const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), stride, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

// The manager must stay the first member: libjpeg hands the callbacks only a pointer to it, which
// they cast back to reach the jump buffer and the message.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler does not return, and its default one ends the process. The
// text is formatted before the jump because the decompressor is destroyed on the other side.
void onJpegError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Replaces the default handler, so warnings and traces are neither printed nor counted, and data
// that draws only warnings still decodes.
void ignoreJpegMessage(j_common_ptr, int) {}

// A progressive JPEG can repeat scans without end; each costs a pass over the whole picture.
void limitJpegScans(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  // Scans count from 1, so scan 100 is still decoded and scan 101 ends the attempt.
  if (decompress->input_scan_number <= ImageCodec::kMaxScans) return;
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  std::snprintf(errors->message, sizeof errors->message, "more than %d JPEG scans", ImageCodec::kMaxScans);
  std::longjmp(errors->jump, 1);
}

// Only C objects live in this frame between setjmp and longjmp; the pixels
// belong to the caller's `out`, which the jump does not touch.
bool decodeJPEG(std::span<const std::uint8_t> bytes, Decoded& out, std::string& error) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = limitJpegScans;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = onJpegError;
  errors.manager.emit_message = ignoreJpegMessage;
  errors.message[0] = '\0';
  // Armed before the first libjpeg call that can fail. Both callbacks land here with their text
  // already in the message; pixels written so far stay in `out`, which decode discards.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    error = errors.message;
    return false;
  }
  jpeg_create_decompress(&info);
  // Set only after creation, because creating the decompressor clears its fields apart from the
  // error manager and client data.
  info.progress = &progress;
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (!sizeAccepted(info.image_width, info.image_height, error)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Must follow jpeg_read_header, which fills in a default output colour space. Grey pictures come
  // out as three components too.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    error = "unexpected JPEG output components";
    return false;
  }
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.format = TextureFormat::RGB24;
  const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 3;
  out.pixels.assign(rowBytes * static_cast<std::size_t>(out.height), 0);
  while (info.output_scanline < info.output_height) {
    // Maps the next scanline, counted from the top, to its place from the bottom: with 4 rows,
    // scanline 0 goes to row 3 and scanline 3 to row 0. Reading advances output_scanline, which
    // ends the loop.
    JSAMPROW row = out.pixels.data() + rowBytes * (info.output_height - 1 - info.output_scanline);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool ImageCodec::isPNG(std::span<const std::uint8_t> bytes) {
  static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

bool ImageCodec::isJPEG(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool ImageCodec::decode(std::span<const std::uint8_t> bytes, Texture& into, std::string* error) {
  // Decoding into a local leaves `into` untouched on failure. On success only size, format and
  // pixels are replaced, so the texture keeps its name.
  Decoded decoded;
  std::string reason;
  bool ok = false;
  if (isPNG(bytes))
    ok = decodePNG(bytes, decoded, reason);
  else if (isJPEG(bytes))
    ok = decodeJPEG(bytes, decoded, reason);
  else
    reason = "neither a PNG nor a JPEG image";
  if (!ok) {
    if (error) *error = reason;
    return false;
  }
  into.width = decoded.width;
  into.height = decoded.height;
  into.format = decoded.format;
  into.pixels = std::move(decoded.pixels);
  return true;
}

std::vector<std::uint8_t> ImageCodec::encodePNG(const Texture& texture) {
  if (texture.width <= 0 || texture.height <= 0) throw std::runtime_error("cannot encode an empty texture as PNG");
  const bool rgb = texture.format == TextureFormat::RGB24;
  std::vector<std::uint8_t> converted;
  const std::uint8_t* source = texture.pixels.data();
  // RGB24 and RGBA32 bytes go to libpng as they are; other formats pass through a
  // four-byte-per-pixel copy, which must outlive both write calls.
  if (!rgb && texture.format != TextureFormat::RGBA32) {
    auto colors = texture.getPixels32();   // throws for formats without pixels
    converted.resize(colors.size() * 4);
    std::memcpy(converted.data(), colors.data(), converted.size());
    // libpng trusts the width and height for how much it reads, so a stored buffer must match them
    // exactly: 2 x 2 in RGB24 needs 12 bytes.
    source = converted.data();
  } else if (texture.pixels.size() != static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) *
                                          static_cast<std::size_t>(bytesPerPixel(texture.format))) {
    throw std::runtime_error("texture \"" + texture.name + "\": pixel bytes do not match its size");
  }

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(texture.width);
  image.height = static_cast<png_uint_32>(texture.height);
  image.format = rgb ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  // Negative stride: the rows are stored bottom first, PNG wants the top first.
  const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  // The first call only measures the encoded size and the second writes it. The second also
  // updates the size to the bytes used, hence the final resize.
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, source, stride, nullptr))
    throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, source, stride, nullptr))
    throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
  out.resize(size);
  return out;
}

}  // namespace engine
