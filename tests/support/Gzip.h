/*
 * Compresses a whole text in one deflate call, with the output buffer sized beforehand.
 */
#pragma once
// Gzip-compressed bytes of a text, as the content store serves documents.

#include <zlib.h>

#include <string>

namespace test_support {

inline std::string gzip(const std::string& text) {
  z_stream stream{};
  // Window bits of 15 + 16 select the largest window and a gzip header and trailer in place of
  // zlib's own wrapper.
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, text.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace test_support
