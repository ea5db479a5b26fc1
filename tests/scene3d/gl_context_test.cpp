/*
 * Creates an off-screen GL context, makes it current and expects "Core" in its description; the
 * test is skipped where no context can be made.
 */
#include <gtest/gtest.h>

#include "platform/render3d/GLContext.h"

namespace {

TEST(GLContextTest, OffscreenContextIsCoreProfile) {
  std::string error;
  auto context = render3d::GLContext::createOffscreen(error);
  if (!context) GTEST_SKIP() << "no off-screen OpenGL context: " << error;
  EXPECT_TRUE(context->makeCurrent());
  EXPECT_NE(context->description().find("Core"), std::string::npos) << context->description();
}

}  // namespace
