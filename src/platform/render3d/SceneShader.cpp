/*
 * Builds the OpenGL program that draws the scene's surfaces from the two GLSL sources held here,
 * and describes the vertex format those sources read. The build runs compile, link, then uniform
 * lookup; each failing stage frees what it made and leaves its log in the error text. Later draws
 * depend on the stored program and locations, so the build must succeed first, with a GL context
 * current throughout.
 */
#include "platform/render3d/SceneShader.h"

#include <cstddef>

namespace render3d {
namespace {

// The clip offset is multiplied by w so that the perspective divide cancels it and the shift on
// screen is the same at every depth: an offset of 0.01 at w = 5 adds 0.05, which divides back to
// 0.01.
const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
uniform vec2 uClipOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 clip = uMvp * vec4(aPosition, 1.0);
  clip.xy += uClipOffset * clip.w;
  gl_Position = clip;
  vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
}
)";

// Two-sided lighting (abs): faces of either winding are drawn and lit alike.
const char* kFragmentSource = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform int uLit;
uniform int uHasNormals;
uniform vec3 uLightDirection;
uniform vec3 uAmbient;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
  vec4 base = uColor * texture(uTexture, vUv);
  if (uLit != 0) {
    vec3 n = uHasNormals != 0 ? vNormal : cross(dFdx(vWorld), dFdy(vWorld));
    float len = length(n);
    float diffuse = len > 0.0 ? abs(dot(n / len, -uLightDirection)) : 1.0;
    base.rgb = min(base.rgb * (uAmbient + vec3(diffuse)), vec3(1.0));
  }
  outColor = base;
}
)";

// Returns 0 on failure, a name GL never gives a shader, so callers can test the result directly.
GLuint compile(GLenum type, const char* source, std::string& error) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zero-filled, so the text is still terminated if the driver writes no log; longer logs are
    // cut to fit.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("scene shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool SceneShader::build(std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexSource, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("scene shader does not link: ") + log;
    release();
    return false;
  }
  // A uniform the linker dropped as unused yields -1, which glUniform calls silently ignore.
  mvp = glGetUniformLocation(program, "uMvp");
  model = glGetUniformLocation(program, "uModel");
  normalMatrix = glGetUniformLocation(program, "uNormalMatrix");
  color = glGetUniformLocation(program, "uColor");
  uvTransform = glGetUniformLocation(program, "uUvTransform");
  lit = glGetUniformLocation(program, "uLit");
  hasNormals = glGetUniformLocation(program, "uHasNormals");
  lightDirection = glGetUniformLocation(program, "uLightDirection");
  ambient = glGetUniformLocation(program, "uAmbient");
  clipOffset = glGetUniformLocation(program, "uClipOffset");
  texture = glGetUniformLocation(program, "uTexture");
  return true;
}

// Zeroing the handle makes a second call do nothing.
void SceneShader::release() {
  if (program) glDeleteProgram(program);
  program = 0;
}

// Attribute numbers must match the layout locations in the vertex source. With 4-byte floats the
// stride is 32 and the offsets are 0, 12 and 24.
void SceneShader::describeVertexLayout() {
  const auto stride = static_cast<GLsizei>(sizeof(SceneVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(SceneVertex, px)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(SceneVertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(SceneVertex, u)));
}

}  // namespace render3d
