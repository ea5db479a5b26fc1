#include "platform/render3d/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HighlightEffect.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIPanel.h"
#include "platform/render3d/GL.h"
#include "platform/render3d/GLContext.h"
#include "platform/render3d/GpuMeshCache.h"
#include "platform/render3d/GpuTextureCache.h"
#include "platform/render3d/Lighting.h"
#include "platform/render3d/PanelPainter.h"
#include "platform/render3d/RenderTarget.h"
#include "platform/render3d/SceneShader.h"

namespace render3d {
namespace {

constexpr float kLineWidth = 0.05f;          // world units; lines carry no width of their own
constexpr int kParticleCount = 12;
constexpr float kParticleSize = 0.12f;       // world units across
constexpr float kPanelPointsPerUnit = 100.0f;
constexpr int kOutlinePixels = 3;

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

/// How a material draws: its colour, texture, tiling, whether light touches it and whether it blends.
struct Look {
  glm::vec4 color{1.0f};
  std::shared_ptr<engine::Texture> texture;
  glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};
  bool lit = true;
  bool transparent = false;
};

/// What a shader's name says about drawing: whether light touches it and whether it blends.
struct ShaderFlags {
  bool lit = true;
  bool transparent = false;
};

ShaderFlags flagsOf(std::string_view shader) {
  ShaderFlags flags;
  flags.lit = !(contains(shader, "Unlit") || contains(shader, "UI") || contains(shader, "Sprites") ||
                contains(shader, "Particles"));
  flags.transparent = contains(shader, "Transparent") || contains(shader, "Fade") || contains(shader, "Particles") ||
                      contains(shader, "Sprites") || contains(shader, "UI");
  return flags;
}

/// The flags of the last shader name asked about: most renderers in a row
/// share a shader, and one comparison is cheaper than the name searches.
class ShaderFlagsMemo {
 public:
  const ShaderFlags& of(const std::string& shader) {
    if (!m_valid || shader != m_name) {
      m_name = shader;
      m_flags = flagsOf(shader);
      m_valid = true;
    }
    return m_flags;
  }

 private:
  bool m_valid = false;
  std::string m_name;
  ShaderFlags m_flags;
};

Look lookOf(const engine::Material* material, ShaderFlagsMemo& memo) {
  Look look;
  if (!material) return look;   // default white, opaque, lit
  const ShaderFlags& flags = memo.of(material->shader ? material->shader->name() : material->shaderName);
  look.color = material->color;
  look.texture = material->mainTexture;
  look.uvTransform = {material->mainTextureScale, material->mainTextureOffset};
  look.lit = flags.lit;
  look.transparent = material->color.a < 1.0f || flags.transparent;
  return look;
}

const engine::Material* firstMaterial(const engine::Renderer& renderer) {
  const auto& materials = renderer.materials();
  return materials.empty() ? nullptr : materials[0].get();
}

/// Normals carried by a model matrix: the cofactor matrix, which unlike the
/// inverse transpose exists for flat (zero-scaled) objects too; the shader normalises.
glm::mat3 normalMatrixOf(const glm::mat4& model) {
  const glm::mat3 m(model);
  return glm::mat3(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
}

/// A camera's matrices and depth range, worked out once per pass: every
/// renderer's culling test and every draw use these, the camera's own.
struct PassView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  float nearPlane = 0;
  float farPlane = 0;
  glm::vec3 eye{0.0f};
};

PassView passViewOf(const engine::Camera& camera) {
  PassView v;
  v.view = camera.worldToCameraMatrix();
  v.projection = camera.projectionMatrix();
  v.viewProjection = v.projection * v.view;
  v.nearPlane = camera.nearClipPlane();
  v.farPlane = camera.farClipPlane();
  v.eye = camera.transform().position();
  return v;
}

/// Camera::intersectsView on the pass's matrices: the same planes and the
/// same conservative answer (out only when every corner is outside one plane).
bool boxInView(const PassView& v, const engine::Bounds& box) {
  const glm::vec3 lo = box.min(), hi = box.max();
  std::array<float, 8> depth;
  std::array<glm::vec4, 8> clip;
  for (std::size_t i = 0; i < 8; ++i) {
    const glm::vec4 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.0f};
    const glm::vec4 c = v.view * corner;
    depth[i] = c.z;
    clip[i] = v.projection * glm::vec4(c.x, c.y, c.z, 1.0f);
  }
  unsigned outside[6] = {0, 0, 0, 0, 0, 0};   // per plane: how many corners lie beyond it
  for (std::size_t i = 0; i < 8; ++i) {
    outside[0] += depth[i] < v.nearPlane;
    outside[1] += depth[i] > v.farPlane;
    outside[2] += clip[i].x > clip[i].w;
    outside[3] += clip[i].x < -clip[i].w;
    outside[4] += clip[i].y > clip[i].w;
    outside[5] += clip[i].y < -clip[i].w;
  }
  for (unsigned n : outside)
    if (n == 8) return false;
  return true;
}

/// Whether a camera's viewport rectangle covers the whole picture.
bool coversAll(const engine::ViewportRect& rect) {
  return rect.x <= 0 && rect.y <= 0 && rect.x + rect.width >= 1 && rect.y + rect.height >= 1;
}

/// Whether a camera starts its pass by clearing colour and depth.
bool clearsColor(const engine::Camera& camera) {
  return camera.clearFlags() == engine::CameraClearFlags::Skybox ||
         camera.clearFlags() == engine::CameraClearFlags::SolidColor;
}

/// What was last set for a draw, so a run of draws sets only what changes.
struct DrawState {
  bool valid = false;
  GLuint vao = 0;
  GLuint texture = 0;
  int lit = -1;
  int hasNormals = -1;
  glm::vec4 color{0.0f};
  glm::vec4 uvTransform{0.0f};
};

/// One thing to draw in a camera's pass.
struct DrawItem {
  const engine::Renderer* renderer = nullptr;   // for highlights; null for particles
  const GpuMesh* mesh = nullptr;                // null: dynamic vertices [first, first + count)
  GLint first = 0;
  GLsizei count = 0;
  glm::mat4 model{1.0f};
  Look look;
  float distance = 0;
  int sortingOrder = 0;
};

/// A particle system's start, so its cluster moves on from when it began playing.
struct ParticleClock {
  int playCount = -1;
  double start = 0;
  bool seen = false;
};

}  // namespace

struct SceneRenderer::State {
  GLContext* context = nullptr;
  bool ready = false;
  SceneShader shader;
  GpuMeshCache meshes;
  GpuTextureCache textures;
  PanelPainter panels;
  RenderTarget screenTarget;
  RenderTarget cameraTarget;
  GLuint dynamicVao = 0, dynamicBuffer = 0;
  std::size_t dynamicCapacity = 0;
  std::shared_ptr<engine::Texture> picture;
  std::vector<std::uint8_t> readBack;
  FrameStats stats;
  std::string error;
  std::shared_ptr<SceneRenderer*> link;   // the render handler's weak way back here
  std::map<const engine::ParticleSystem*, ParticleClock> particleClocks;

  // Per camera, kept to reuse their storage.
  std::vector<DrawItem> opaque, blended;
  std::vector<SceneVertex> dynamic;
  std::vector<engine::Camera*> cameras;
  ShaderFlagsMemo shaderFlags;
  DrawState drawState;

  bool setUp();
  void tearDown();
  bool begin();
  void drawCamera(engine::Camera& camera, int width, int height);
  void clear(const engine::Camera& camera);
  void collect(engine::Camera& camera, const PassView& view);
  void addMesh(const engine::MeshRenderer& renderer, const glm::mat4& world, const engine::Bounds& worldBox,
               const glm::vec3& eye);
  void addLine(const engine::LineRenderer& line, const glm::vec3& eye);
  void addParticles(const engine::ParticleSystem& system, const engine::Camera& camera, const glm::vec3& eye);
  void addPanel(const gui::UIPanel& panel, const glm::vec3& eye);
  void addQuad(const glm::vec3 corners[4]);
  void uploadDynamic();
  void draw(const DrawItem& item, const glm::mat4& viewProjection);
  void drawHighlights(const engine::Camera& camera, const glm::mat4& viewProjection, int viewportWidth,
                      int viewportHeight);
  /// Frees card copies of what is gone; a screen frame also forgets the panels and particle systems it did not draw.
  void endFrame(bool screenFrame);
  bool checkGl(const char* what);
};

bool SceneRenderer::State::setUp() {
  if (ready) return true;
  if (!context->makeCurrent()) {
    error = "cannot make the OpenGL context current";
    return false;
  }
  if (!shader.build(error)) return false;
  meshes.createBox();
  textures.createWhite();
  glGenVertexArrays(1, &dynamicVao);
  glGenBuffers(1, &dynamicBuffer);
  glBindVertexArray(dynamicVao);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer);
  SceneShader::describeVertexLayout();
  glBindVertexArray(0);
  ready = true;
  return checkGl("setting up");
}

void SceneRenderer::State::tearDown() {
  if (!ready || !context->makeCurrent()) return;
  meshes.release();
  textures.release();
  screenTarget.release();
  cameraTarget.release();
  shader.release();
  if (dynamicVao) glDeleteVertexArrays(1, &dynamicVao);
  if (dynamicBuffer) glDeleteBuffers(1, &dynamicBuffer);
  dynamicVao = dynamicBuffer = 0;
  ready = false;
}

bool SceneRenderer::State::checkGl(const char* what) {
  const GLenum code = glGetError();
  if (code == GL_NO_ERROR) return true;
  error = std::string("OpenGL error ") + std::to_string(code) + " while " + what;
  while (glGetError() != GL_NO_ERROR) {
  }
  return false;
}

bool SceneRenderer::State::begin() {
  error.clear();
  stats = FrameStats{};
  if (!setUp()) return false;
  if (!context->makeCurrent()) {
    error = "cannot make the OpenGL context current";
    return false;
  }
  glUseProgram(shader.program);
  const glm::vec3 light = lightDirection();
  glUniform3fv(shader.lightDirection, 1, glm::value_ptr(light));
  const glm::vec4 ambient = engine::RenderSettings::ambientLight();
  glUniform3f(shader.ambient, ambient.r, ambient.g, ambient.b);
  glUniform1i(shader.texture, 0);
  glUniform2f(shader.clipOffset, 0.0f, 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_CULL_FACE);   // content comes with either winding
  glDepthFunc(GL_LESS);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  return true;
}

void SceneRenderer::State::endFrame(bool screenFrame) {
  meshes.sweep();
  textures.sweep();
  if (!screenFrame) return;
  panels.endFrame();
  for (auto it = particleClocks.begin(); it != particleClocks.end();) {
    if (!it->second.seen) {
      it = particleClocks.erase(it);
    } else {
      it->second.seen = false;
      ++it;
    }
  }
}

void SceneRenderer::State::clear(const engine::Camera& camera) {
  glm::vec4 color{0.0f};
  GLbitfield bits = 0;
  switch (camera.clearFlags()) {
    case engine::CameraClearFlags::Skybox:
      if (auto sky = engine::RenderSettings::skybox())
        color = sky->color;
      else
        color = {camera.backgroundColor().r, camera.backgroundColor().g, camera.backgroundColor().b,
                 camera.backgroundColor().a};
      bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
      break;
    case engine::CameraClearFlags::SolidColor:
      color = {camera.backgroundColor().r, camera.backgroundColor().g, camera.backgroundColor().b,
               camera.backgroundColor().a};
      bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
      break;
    case engine::CameraClearFlags::DepthOnly:
      bits = GL_DEPTH_BUFFER_BIT;
      break;
    case engine::CameraClearFlags::Nothing:
      break;
  }
  if (!bits) return;
  glClearColor(color.r, color.g, color.b, color.a);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(bits);
}

void SceneRenderer::State::addMesh(const engine::MeshRenderer& renderer, const glm::mat4& world,
                                   const engine::Bounds& worldBox, const glm::vec3& eye) {
  const engine::SceneObject& object = renderer.sceneObject();
  // A particle system's renderer draws through its owner.
  if (object.getComponent<engine::ParticleSystem>()) return;
  DrawItem item;
  item.renderer = &renderer;
  if (const auto* filter = object.getComponent<engine::MeshFilter>(); filter && filter->mesh()) {
    item.mesh = meshes.get(filter->mesh());
    item.model = world;
  } else if (renderer.meshName().empty()) {
    // A mesh renderer naming a model asset only gives its child parts their box.
    const engine::Bounds local = renderer.localBounds();
    item.mesh = &meshes.box();
    item.model = glm::scale(glm::translate(world, local.center), local.size());
  }
  if (!item.mesh) return;
  item.look = lookOf(firstMaterial(renderer), shaderFlags);
  item.sortingOrder = renderer.sortingOrder();
  item.distance = glm::length(worldBox.center - eye);
  ++stats.drawn;
  (item.look.transparent ? blended : opaque).push_back(std::move(item));
}

void SceneRenderer::State::addQuad(const glm::vec3 c[4]) {
  const glm::vec3 n = glm::cross(c[1] - c[0], c[3] - c[0]);
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i : {0, 1, 2, 0, 2, 3})
    dynamic.push_back({c[i].x, c[i].y, c[i].z, n.x, n.y, n.z, uv[i].x, uv[i].y});
}

void SceneRenderer::State::addLine(const engine::LineRenderer& line, const glm::vec3& eye) {
  const int points = line.positionCount();
  if (points < 2) return;
  DrawItem item;
  item.renderer = &line;
  item.look = lookOf(firstMaterial(line), shaderFlags);
  item.look.lit = false;   // a strip facing the camera has no surface to light
  item.sortingOrder = line.sortingOrder();
  item.first = static_cast<GLint>(dynamic.size());
  glm::vec3 centre{0.0f};
  for (int i = 0; i + 1 < points; ++i) {
    const glm::vec3 a = line.getPosition(i), b = line.getPosition(i + 1);
    centre += a;
    const glm::vec3 along = b - a;
    glm::vec3 side = glm::cross(along, eye - 0.5f * (a + b));
    if (glm::length(side) < 1e-9f) continue;   // a zero segment, or one pointing at the eye
    side = glm::normalize(side) * (0.5f * kLineWidth);
    const glm::vec3 corners[4] = {a - side, b - side, b + side, a + side};
    // Along the segment, u runs 0..1 so tiling repeats per segment.
    addQuad(corners);
  }
  item.count = static_cast<GLsizei>(dynamic.size()) - item.first;
  if (item.count == 0) return;
  item.distance = glm::length(centre / static_cast<float>(points - 1) - eye);
  ++stats.drawn;
  blended.push_back(std::move(item));
}

void SceneRenderer::State::addParticles(const engine::ParticleSystem& system, const engine::Camera& camera,
                                        const glm::vec3& eye) {
  ParticleClock& clock = particleClocks[&system];
  const double now = engine::Time::time();
  if (clock.playCount != system.playCount()) {
    clock.playCount = system.playCount();
    clock.start = now;
  }
  clock.seen = true;
  const float t = static_cast<float>(now - clock.start);
  DrawItem item;
  const auto* renderer = system.sceneObject().getComponent<engine::Renderer>();
  item.look = lookOf(renderer ? firstMaterial(*renderer) : nullptr, shaderFlags);
  if (!renderer || !firstMaterial(*renderer)) item.look.color = {1.0f, 1.0f, 1.0f, 0.8f};   // soft white
  item.look.lit = false;
  item.look.transparent = true;
  item.sortingOrder = renderer ? renderer->sortingOrder() : 0;
  const glm::vec3 origin = system.transform().position();
  const glm::vec3 right = camera.transform().right() * (0.5f * kParticleSize);
  const glm::vec3 up = camera.transform().up() * (0.5f * kParticleSize);
  item.first = static_cast<GLint>(dynamic.size());
  for (int i = 0; i < kParticleCount; ++i) {
    // Each particle rises along its own spoke and starts again, out of step with the others.
    const float phase = std::fmod(t * 0.5f + static_cast<float>(i) / kParticleCount, 1.0f);
    const float angle = static_cast<float>(i) * 2.39996f + t * 0.8f;
    const float radius = 0.1f + 0.3f * phase;
    const glm::vec3 centre = origin + glm::vec3(std::cos(angle) * radius, 0.6f * phase, std::sin(angle) * radius);
    const glm::vec3 corners[4] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
    addQuad(corners);
  }
  item.count = static_cast<GLsizei>(dynamic.size()) - item.first;
  item.distance = glm::length(origin - eye);
  ++stats.drawn;
  blended.push_back(std::move(item));
}

void SceneRenderer::State::addPanel(const gui::UIPanel& panel, const glm::vec3& eye) {
  std::shared_ptr<engine::Texture> picture = panels.paint(panel);
  if (!picture) return;
  DrawItem item;
  item.look.texture = std::move(picture);
  item.look.lit = false;
  item.look.transparent = true;
  item.model = panel.transform().localToWorldMatrix();
  const float hw = 0.5f * static_cast<float>(item.look.texture->width) / kPanelPointsPerUnit;
  const float hh = 0.5f * static_cast<float>(item.look.texture->height) / kPanelPointsPerUnit;
  const glm::vec3 corners[4] = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}};
  item.first = static_cast<GLint>(dynamic.size());
  addQuad(corners);
  item.count = 6;
  item.distance = glm::length(panel.transform().position() - eye);
  ++stats.drawn;
  blended.push_back(std::move(item));
}

void SceneRenderer::State::collect(engine::Camera& camera, const PassView& view) {
  opaque.clear();
  blended.clear();
  dynamic.clear();
  if (!engine::Engine::exists()) return;
  engine::Engine& eng = engine::Engine::current();
  const glm::vec3& eye = view.eye;
  for (engine::Renderer* renderer : eng.findObjectsOfType<engine::Renderer>()) {
    if (!renderer->isActiveAndEnabled()) continue;
    if (!camera.drawsLayer(renderer->sceneObject().layer())) {
      ++stats.culled;
      continue;
    }
    // Lines keep no box of their points, so only the mask decides for them.
    if (auto* line = dynamic_cast<const engine::LineRenderer*>(renderer)) {
      addLine(*line, eye);
      continue;
    }
    // The world matrix is worked out once here: the box test and the draw share it.
    const glm::mat4 world = renderer->transform().localToWorldMatrix();
    const engine::Bounds worldBox = engine::transformBounds(renderer->localBounds(), world);
    if (!boxInView(view, worldBox)) {
      ++stats.culled;
      continue;
    }
    // Plain renderers (a particle system's) have nothing of their own to draw.
    if (auto* mesh = dynamic_cast<const engine::MeshRenderer*>(renderer)) addMesh(*mesh, world, worldBox, eye);
  }
  for (engine::ParticleSystem* system : eng.findObjectsOfType<engine::ParticleSystem>()) {
    if (!system->isPlaying() || !system->isActiveAndEnabled()) continue;
    if (!camera.drawsLayer(system->sceneObject().layer())) {
      ++stats.culled;
      continue;
    }
    addParticles(*system, camera, eye);
  }
  for (gui::UIPanel* panel : eng.findObjectsOfType<gui::UIPanel>()) {
    if (!panel->isActiveAndEnabled() || !panel->ui()) continue;
    const engine::Camera* chosen = panel->renderCamera();
    if (chosen ? chosen != &camera : !camera.drawsLayer(panel->sceneObject().layer())) continue;
    addPanel(*panel, eye);
  }
  // Back to front; equal distances by sorting order, the higher over the lower.
  std::stable_sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.sortingOrder < b.sortingOrder;
  });
}

void SceneRenderer::State::uploadDynamic() {
  if (dynamic.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer);
  const std::size_t bytes = dynamic.size() * sizeof(SceneVertex);
  if (bytes > dynamicCapacity) {
    dynamicCapacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), dynamic.data());
}

void SceneRenderer::State::draw(const DrawItem& item, const glm::mat4& viewProjection) {
  const glm::mat4 mvp = viewProjection * item.model;
  glUniformMatrix4fv(shader.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
  glUniformMatrix4fv(shader.model, 1, GL_FALSE, glm::value_ptr(item.model));
  const glm::mat3 normals = normalMatrixOf(item.model);
  glUniformMatrix3fv(shader.normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
  DrawState& was = drawState;
  const bool fresh = !was.valid;
  was.valid = true;
  if (fresh || item.look.color != was.color) {
    glUniform4fv(shader.color, 1, glm::value_ptr(item.look.color));
    was.color = item.look.color;
  }
  if (fresh || item.look.uvTransform != was.uvTransform) {
    glUniform4fv(shader.uvTransform, 1, glm::value_ptr(item.look.uvTransform));
    was.uvTransform = item.look.uvTransform;
  }
  const int lit = item.look.lit ? 1 : 0;
  if (fresh || lit != was.lit) glUniform1i(shader.lit, was.lit = lit);
  // An upload leaves bound either nothing new or the texture it returns.
  const GLuint texture = textures.get(item.look.texture);
  if (fresh || texture != was.texture) glBindTexture(GL_TEXTURE_2D, was.texture = texture);
  const int hasNormals = item.mesh && item.mesh->hasNormals ? 1 : 0;
  if (fresh || hasNormals != was.hasNormals) glUniform1i(shader.hasNormals, was.hasNormals = hasNormals);
  const GLuint vao = item.mesh ? item.mesh->vao : dynamicVao;
  if (fresh || vao != was.vao) glBindVertexArray(was.vao = vao);
  if (item.mesh)
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  else
    glDrawArrays(GL_TRIANGLES, item.first, item.count);
}

void SceneRenderer::State::drawHighlights(const engine::Camera& camera, const glm::mat4& viewProjection,
                                          int viewportWidth, int viewportHeight) {
  if (!camera.sceneObject().getComponent<engine::HighlightEffectRenderer>() || !engine::Engine::exists()) return;
  const auto effects = engine::Engine::current().findObjectsOfType<engine::HighlightEffect>();
  for (const engine::HighlightEffect* effect : effects) {
    if (!effect->isOn() || !effect->isActiveAndEnabled()) continue;
    const engine::Transform& root = effect->transform();
    std::vector<const DrawItem*> marked;
    for (const auto* list : {&opaque, &blended})
      for (const DrawItem& item : *list)
        if (item.renderer && item.renderer->transform().isChildOf(root)) marked.push_back(&item);
    if (marked.empty()) continue;
    // Mark the silhouette in the stencil, then draw it shifted around in
    // every direction where it is not marked: a band a few pixels wide.
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    for (const DrawItem* item : marked) draw(*item, viewProjection);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_BLEND);
    const glm::vec4 color = effect->color();
    for (const DrawItem* item : marked) {
      DrawItem outline = *item;
      outline.look = Look{};
      outline.look.color = color;
      outline.look.lit = false;
      for (int step = 0; step < 8; ++step) {
        const float angle = static_cast<float>(step) * 0.785398f;
        glUniform2f(shader.clipOffset, std::cos(angle) * 2.0f * kOutlinePixels / static_cast<float>(viewportWidth),
                    std::sin(angle) * 2.0f * kOutlinePixels / static_cast<float>(viewportHeight));
        draw(outline, viewProjection);
      }
    }
    glUniform2f(shader.clipOffset, 0.0f, 0.0f);
    glDisable(GL_STENCIL_TEST);
  }
}

void SceneRenderer::State::drawCamera(engine::Camera& camera, int width, int height) {
  const engine::ViewportRect& rect = camera.rect();
  const int x0 = std::clamp(static_cast<int>(std::lround(rect.x * static_cast<float>(width))), 0, width);
  const int y0 = std::clamp(static_cast<int>(std::lround(rect.y * static_cast<float>(height))), 0, height);
  const int x1 = std::clamp(static_cast<int>(std::lround((rect.x + rect.width) * static_cast<float>(width))), 0, width);
  const int y1 =
      std::clamp(static_cast<int>(std::lround((rect.y + rect.height) * static_cast<float>(height))), 0, height);
  if (x1 <= x0 || y1 <= y0) return;
  ++stats.cameras;
  glViewport(x0, y0, x1 - x0, y1 - y0);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  glEnable(GL_SCISSOR_TEST);
  clear(camera);
  const PassView view = passViewOf(camera);
  const glm::mat4& viewProjection = view.viewProjection;
  collect(camera, view);
  uploadDynamic();
  drawState.valid = false;   // uploads bind their own arrays and textures

  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (const DrawItem& item : opaque) draw(item, viewProjection);
  // A blended mesh shows only its nearest surface: faces are not culled, so
  // a box would otherwise blend its back over its front. Its depth goes in
  // first, then its colour where it is nearest. Farther blended things are
  // drawn already (back to front), so the depth it leaves hides nothing
  // that is still to come behind it. Particle and line quads overlap one
  // another on purpose and skip this.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  for (const DrawItem& item : blended) {
    if (item.mesh) {
      glDepthMask(GL_TRUE);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      draw(item, viewProjection);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    glDepthMask(GL_FALSE);
    draw(item, viewProjection);
  }
  glDepthFunc(GL_LESS);
  drawHighlights(camera, viewProjection, x1 - x0, y1 - y0);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  drawState.valid = false;
}

SceneRenderer::SceneRenderer(GLContext& context) : m_state(std::make_unique<State>()) {
  m_state->context = &context;
  m_state->link = std::make_shared<SceneRenderer*>(this);
}

namespace {
// The renderer whose handler Camera::render() calls, so that destroying
// another one leaves it installed.
std::weak_ptr<SceneRenderer*>& installedLink() {
  static std::weak_ptr<SceneRenderer*> link;
  return link;
}
}  // namespace

SceneRenderer::~SceneRenderer() {
  if (installedLink().lock() == m_state->link) {
    engine::Camera::setRenderHandler({});
    installedLink().reset();
  }
  m_state->link.reset();
  m_state->tearDown();
}

bool SceneRenderer::renderScreen(int width, int height) {
  State& s = *m_state;
  if (width <= 0 || height <= 0) {
    s.error = "a picture of " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  if (!s.begin()) return false;
  if (!s.screenTarget.bind(width, height)) {
    s.error = "the scene framebuffer is incomplete";
    return false;
  }
  s.cameras.clear();
  for (engine::Camera* camera : engine::Camera::allCameras())
    if (camera->isActiveAndEnabled() && !camera->targetTexture()) s.cameras.push_back(camera);
  std::stable_sort(s.cameras.begin(), s.cameras.end(),
                   [](const engine::Camera* a, const engine::Camera* b) { return a->depth() < b->depth(); });
  // A first camera that clears the whole picture leaves nothing of a clear
  // before it (outline passes clear their own stencil): on a software
  // rasteriser a full clear costs as much as many draws.
  glDisable(GL_SCISSOR_TEST);
  glClearDepth(1.0);
  if (s.cameras.empty() || !coversAll(s.cameras.front()->rect()) || !clearsColor(*s.cameras.front())) {
    glClearColor(0, 0, 0, 0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  for (engine::Camera* camera : s.cameras) s.drawCamera(*camera, width, height);

  if (!s.picture) {
    s.picture = std::make_shared<engine::Texture>();
    s.picture->name = "scene";
  }
  engine::Texture& picture = *s.picture;
  picture.width = width;
  picture.height = height;
  picture.format = engine::TextureFormat::RGBA32;
  picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  s.screenTarget.read(picture.pixels.data());
  picture.apply();
  s.endFrame(true);
  return s.checkGl("drawing the scene");
}

const std::shared_ptr<engine::Texture>& SceneRenderer::screenPicture() const { return m_state->picture; }

bool SceneRenderer::renderToTarget(engine::Camera& camera, engine::RenderTexture& target) {
  State& s = *m_state;
  if (target.width() <= 0 || target.height() <= 0) return true;   // nothing to draw into
  if (!s.begin()) return false;
  if (!s.cameraTarget.bind(target.width(), target.height())) {
    s.error = "the target framebuffer is incomplete";
    return false;
  }
  glDisable(GL_SCISSOR_TEST);
  const std::size_t bytes = static_cast<std::size_t>(target.width()) * static_cast<std::size_t>(target.height()) * 4;
  glClearDepth(1.0);
  glClearStencil(0);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (!coversAll(camera.rect()) || !clearsColor(camera)) {
    // The target keeps what it held where the camera leaves it alone:
    // start from its last picture, copied in with one unlit full-view quad.
    DrawItem quad;
    quad.look.texture = target.readPixels();
    quad.look.lit = false;
    s.dynamic.clear();
    const glm::vec3 corners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    s.addQuad(corners);
    quad.count = 6;
    s.uploadDynamic();
    s.drawState.valid = false;
    glViewport(0, 0, target.width(), target.height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    s.draw(quad, glm::mat4(1.0f));
  }
  s.drawCamera(camera, target.width(), target.height());
  s.readBack.resize(bytes);
  s.cameraTarget.read(s.readBack.data());
  target.writePixels(s.readBack.data());
  s.endFrame(false);
  return s.checkGl("drawing into a target texture");
}

void SceneRenderer::installAsCameraRenderer() {
  std::weak_ptr<SceneRenderer*> weak = m_state->link;
  installedLink() = m_state->link;
  engine::Camera::setRenderHandler([weak](engine::Camera& camera, engine::RenderTexture& target) {
    std::shared_ptr<SceneRenderer*> self = weak.lock();
    return self && (*self)->renderToTarget(camera, target);
  });
}

const FrameStats& SceneRenderer::lastStats() const { return m_state->stats; }
const std::string& SceneRenderer::error() const { return m_state->error; }

}  // namespace render3d
