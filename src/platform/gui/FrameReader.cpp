#include "platform/gui/FrameReader.h"

#include "platform/core/Statics.h"

namespace gui {
namespace {
std::shared_ptr<FrameReader>& installed() {
  static std::shared_ptr<FrameReader> reader;
  return reader;
}
}  // namespace

FrameReader::~FrameReader() = default;

void FrameReader::install(std::shared_ptr<FrameReader> reader) {
  // An engine that shuts down takes a forgotten reader with it, so the next
  // run (the next test) does not read frames of a renderer long gone.
  static bool registered = false;
  core::registerResetOnce(registered, [] { installed().reset(); });
  installed() = std::move(reader);
}

FrameReader* FrameReader::current() { return installed().get(); }

}  // namespace gui
