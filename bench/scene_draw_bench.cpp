// Cost of drawing a scene of 500 boxes, each with a material of its own,
// through SceneRenderer::renderScreen, against a floor: bare GL calls
// drawing the same boxes with the same program (one glDrawElements per
// box with its uniforms) into the same kind of framebuffer, read back the
// same way. The gap is the renderer's own work per frame: finding the
// renderers, culling, materials, sorting. Prints the ratio; the machines
// are shared, so the ratio is the figure to compare between runs.

#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/render3d/GLContext.h"
#include "platform/render3d/GpuMeshCache.h"
#include "platform/render3d/Lighting.h"
#include "platform/render3d/RenderTarget.h"
#include "platform/render3d/SceneRenderer.h"
#include "platform/render3d/SceneShader.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kBoxes = 500;

// Starts as an empty pointer. main must fill it before the benchmarks run, because
// BM_SceneRenderer dereferences it without a check.
std::unique_ptr<render3d::GLContext>& context() {
  static std::unique_ptr<render3d::GLContext> shared;
  return shared;
}

/// 500 boxes in a grid in front of a camera, each with its own colour.
struct BoxScene {
  engine::Engine eng;
  engine::Camera* camera = nullptr;
  std::vector<engine::MeshRenderer*> boxes;

  BoxScene() {
    eng.screen().setSize(kWidth, kHeight);
    auto& cameraObject = eng.createObject("Camera");
    cameraObject.transform().setPosition({0, 0, -30});
    camera = &cameraObject.addComponent<engine::Camera>();
    camera->setClearFlags(engine::CameraClearFlags::SolidColor);
    for (int i = 0; i < kBoxes; ++i) {
      auto& object = eng.createObject("Box");
      // Twenty columns by 25 rows. Box 499 is in column 19, row 24, so x = 9.5, y = 24 * 1.2 - 14
      // = 14.8 and z = 499 % 7 = 2.
      object.transform().setPosition({(i % 20) - 9.5f, (i / 20) * 1.2f - 14.0f, static_cast<float>(i % 7)});
      object.transform().setLocalEulerAngles({i * 7.0f, i * 13.0f, 0});
      auto& r = object.addComponent<engine::MeshRenderer>();
      r.setLocalBounds(engine::Bounds(glm::vec3(0.0f), glm::vec3(0.8f)));
      auto material = std::make_shared<engine::Material>("Standard");
      // The divisors bring each remainder into 0 to 1. Box 8, for example, gets 3/4, 1/6 and 8/10.
      material->color = {(i % 5) / 4.0f, (i % 7) / 6.0f, (i % 11) / 10.0f, 1.0f};
      r.materials().push_back(material);
      boxes.push_back(&r);
    }
    eng.runFrames(1);
  }
};

// The renderer receives only the context and a size, never the scene, so the BoxScene has to exist
// before renderScreen is called.
void BM_SceneRenderer(benchmark::State& state) {
  BoxScene scene;
  render3d::SceneRenderer renderer(*context());
  for (auto _ : state)
    if (!renderer.renderScreen(kWidth, kHeight)) state.SkipWithError(renderer.error().c_str());
  // The bare loop draws all 500 boxes whatever the view, so a frame that culled even one would
  // compare unequal work. Only the last frame's count is looked at.
  if (renderer.lastStats().drawn != kBoxes) state.SkipWithError("not every box was drawn");
}

void BM_BareGL(benchmark::State& state) {
  // Nothing here goes through SceneRenderer, but transforms, bounds, colours and camera are still
  // taken from the same scene, so both sides draw equal input.
  BoxScene scene;
  std::string error;
  render3d::SceneShader shader;
  // Leaving before the timing loop is allowed only because the run has been marked as skipped
  // first.
  if (!shader.build(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  render3d::GpuMeshCache meshes;
  meshes.createBox();
  render3d::RenderTarget target;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
  GLuint white = 0;
  const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  // What the renderer works out per frame, worked out once here.
  struct Box {
    glm::mat4 model;
    glm::mat3 normals;
    glm::vec4 color;
  };
  std::vector<Box> boxes;
  for (engine::MeshRenderer* r : scene.boxes) {
    // The scale stands on the right, so it stretches the mesh along the box's own axes before
    // rotation and position apply.
    const glm::mat4 model = glm::scale(r->transform().localToWorldMatrix(), r->localBounds().size());
    const glm::mat3 m(model);
    // Cross products of the columns give the inverse transpose times the determinant, which keeps
    // normals perpendicular without a matrix inversion. The results are not unit length: a uniform
    // scale of 0.8 yields columns 0.64 long.
    boxes.push_back({model, glm::mat3(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1])),
                     r->materials()[0]->color});
  }
  const glm::mat4 viewProjection = scene.camera->projectionMatrix() * scene.camera->worldToCameraMatrix();
  const glm::vec4 background{scene.camera->backgroundColor().r, scene.camera->backgroundColor().g,
                             scene.camera->backgroundColor().b, scene.camera->backgroundColor().a};
  for (auto _ : state) {
    target.bind(kWidth, kHeight);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(background.r, background.g, background.b, background.a);
    // Depth must be cleared each frame. The boxes do not move, so under GL's default less-than
    // test they would fail against their own depths from the previous frame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // glUniform calls write to the program in use, so this has to come before them.
    glUseProgram(shader.program);
    const glm::vec3 light = render3d::lightDirection();
    glUniform3fv(shader.lightDirection, 1, glm::value_ptr(light));
    const glm::vec4 ambient = engine::RenderSettings::ambientLight();
    glUniform3f(shader.ambient, ambient.r, ambient.g, ambient.b);
    glUniform1i(shader.texture, 0);
    glUniform4f(shader.uvTransform, 1, 1, 0, 0);
    glUniform1i(shader.lit, 1);
    glUniform1i(shader.hasNormals, 1);
    // The binding goes to the active texture unit. The sampler was set to 0, so unit 0, GL's
    // initial choice, must be the active one.
    glBindTexture(GL_TEXTURE_2D, white);
    // One binding serves the whole loop since all boxes share this mesh; only the uniforms change
    // between draws.
    glBindVertexArray(meshes.box().vao);
    for (const Box& box : boxes) {
      const glm::mat4 mvp = viewProjection * box.model;
      glUniformMatrix4fv(shader.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
      glUniformMatrix4fv(shader.model, 1, GL_FALSE, glm::value_ptr(box.model));
      glUniformMatrix3fv(shader.normalMatrix, 1, GL_FALSE, glm::value_ptr(box.normals));
      glUniform4fv(shader.color, 1, glm::value_ptr(box.color));
      glDrawElements(GL_TRIANGLES, meshes.box().indexCount, GL_UNSIGNED_INT, nullptr);
    }
    // The pixels can reach memory only after the draws have finished, so the time covers the
    // drawing and not just the queuing of commands.
    target.read(pixels.data());
    benchmark::DoNotOptimize(pixels.data());
  }
  // These GL names belong to the context, so they are released here, before main destroys it.
  glDeleteTextures(1, &white);
  meshes.release();
  target.release();
  shader.release();
}

BENCHMARK(BM_SceneRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareGL)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  context() = render3d::GLContext::createOffscreen(error);
  // Without a context nothing can be measured; the exit code is still 0, so a machine lacking
  // OpenGL does not count as a failure.
  if (!context()) {
    std::printf("no off-screen OpenGL context: %s\n", error.c_str());
    return 0;
  }
  std::printf("%s\n", context()->description().c_str());
  bench::RatioReporter reporter;
  bench::runAll(argc, argv, reporter);
  reporter.printRatio("BM_SceneRenderer", "BM_BareGL", "SceneRenderer, 500 boxes", "bare GL");
  // Destroys the context inside main instead of leaving it to the destruction of statics at exit.
  context().reset();
  return 0;
}
