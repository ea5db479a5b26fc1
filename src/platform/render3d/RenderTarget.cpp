/*
 * Manages an off-screen framebuffer with a colour and a depth-stencil renderbuffer. bind() comes
 * before drawing and read() after it, as read() uses the size that bind() stored.
 */
#include "platform/render3d/RenderTarget.h"

namespace render3d {

bool RenderTarget::bind(int width, int height) {
  if (!m_fbo) {
    glGenFramebuffers(1, &m_fbo);
    glGenRenderbuffers(1, &m_color);
    glGenRenderbuffers(1, &m_depthStencil);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  // Storage is reallocated only for a new size; repeated calls with the same one just bind.
  if (width != m_width || height != m_height) {
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    m_width = width;
    m_height = height;
  }
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// `out` must hold width x height x 4 bytes: 24 for 3x2. Rows come bottom first.
void RenderTarget::read(std::uint8_t* out) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

void RenderTarget::release() {
  if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
  if (m_color) glDeleteRenderbuffers(1, &m_color);
  if (m_depthStencil) glDeleteRenderbuffers(1, &m_depthStencil);
  m_fbo = m_color = m_depthStencil = 0;
  // The size is cleared too; otherwise a later bind() at the same size would skip giving its new
  // buffers storage.
  m_width = m_height = 0;
}

}  // namespace render3d
