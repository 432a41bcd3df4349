/*
 * Sets up the OpenGL objects that the drawing passes share, runs the passes of a frame in order,
 * and hands the finished image to the window or to memory. Creation loads the GL functions first,
 * then builds shaders, meshes, dynamic buffers and shadow maps. Drawing goes into an offscreen
 * target; presenting and reading back take their pixels from that target, so both check that a
 * frame has been drawn. The GL calls, those of the destructor included, need the context to be
 * current.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/MeshLod.h"
#include "platform/render/RendererImpl.h"
#include "platform/render/ShaderSources.h"

#include <cstddef>
#include <cstring>

namespace lp {

using namespace gl;

namespace {
// Grid cells across a coarse mesh: a sphere keeps about a third of its facets, a capsule an eighth.
constexpr int kCoarseCells = 5;

// The bound texture samples smoothly and stops at its edges.
void smoothAndClamped() {
  // The default minifying filter expects mipmaps, and a texture without them would count as
  // incomplete. These images have a single level, so the filter must be set before they can be
  // sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
} // namespace

// ---- frame image -----------------------------------------------------------------------------------------

void FrameTarget::ensure(IVec2 wanted) {
  // A minimised window may ask for 0 x 0, which would give an incomplete framebuffer, so each side
  // is at least 1. Callers should read size afterwards instead of trusting what they asked for.
  wanted = glm::max(wanted, IVec2(1, 1));
  // An unchanged size keeps the images and leaves the GL bindings alone. A rebuild leaves the new
  // framebuffer bound, so callers bind what they need themselves after either path.
  if (fbo && size == wanted) return;
  release();
  size = wanted;
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  smoothAndClamped();
  // Depth is a renderbuffer because it is not sampled later, while colour is a texture so that a
  // later pass can read it.
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    logWarning("renderer: the frame image is incomplete");
}

void FrameTarget::release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (color) glDeleteTextures(1, &color);
  if (depth) glDeleteRenderbuffers(1, &depth);
  // Zeroed names make a second release harmless and tell ensure that it must build again.
  fbo = color = depth = 0;
  size = {0, 0};
}

// Makes a framebuffer with depth alone. On failure the names are kept, so release still has to be
// called to free them.
bool Renderer::Impl::ShadowMap::make(int size) {
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Sixteen bits of depth are far finer than the comparison's bias across the map's depth range, and
  // the map is cleared, copied and sampled every frame something moves: half the bytes of 24 (stored as 32).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
               nullptr);
  smoothAndClamped();
  // With comparison on, a shadow sampler returns the result of the test instead of the depth.
  // LEQUAL gives 1, lit, when the reference depth is no farther than the stored one: 0.40 against
  // a stored 0.55 is lit, 0.70 is not.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  // There is no colour attachment, so colour output and reading are switched off; desktop GL may
  // otherwise call the framebuffer incomplete.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

void Renderer::Impl::ShadowMap::release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (texture) glDeleteTextures(1, &texture);
  fbo = texture = 0;
}

// ---- set-up ----------------------------------------------------------------------------------------------

Renderer::Impl::~Impl() {
  // The GL entry points are pointers filled in by the loader; when this one is null nothing can be
  // deleted. After an init that stopped half way some names are still 0, which the delete calls
  // ignore.
  if (!glDeleteBuffers) return;
  for (GpuMesh& mesh : meshes) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
  }
  frame.release();
  effectTarget.release();
  minimapTarget.release();
  stillShadow.release();
  shadow.release();
  glDeleteBuffers(1, &quadIndices);
  glDeleteBuffers(1, &instanceVbo);
  glDeleteVertexArrays(1, &particleVao);
  glDeleteBuffers(1, &particleVbo);
  glDeleteVertexArrays(1, &uiVao);
  glDeleteBuffers(1, &uiVbo);
}

// Only a shader that does not build makes this fail. A shadow map that cannot be made, or a GL
// error, is logged and set-up goes on.
bool Renderer::Impl::init(std::string& error) {
  dialect = options.gles ? GlslDialect::Es300 : GlslDialect::Core330;
  struct Build {
    Shader& shader;
    const shaders::Source& source;
    const char* fragment;
  };
  // The meshes of most frames are lit by the sun alone; the variants for point and spot lights are built
  // when the first lamp comes near.
  const std::string sunLitMesh = shaders::meshFragment(0);
  // The fragment text is passed apart from its source because the mesh shader's is generated for a
  // number of lights. sunLitMesh owns that text and has to outlive the loop.
  for (Build b : {Build{meshShader, shaders::kMesh, sunLitMesh.c_str()},
                  Build{shadowShader, shaders::kShadow, shaders::kShadow.fragment},
                  Build{particleShader, shaders::kParticle, shaders::kParticle.fragment},
                  Build{uiShader, shaders::kUi, shaders::kUi.fragment}}) {
    std::string why;
    if (!b.shader.build(dialect, b.source.vertex, b.fragment, why)) {
      error = std::string("shader ") + b.source.name + ": " + why;
      return false;
    }
  }
  // Samplers hold texture unit numbers, here 0 for the colour texture and 1 for the shadow map. A
  // program keeps its uniform values, so setting them once is enough.
  meshShader.use();
  meshShader.set("uTexture", 0);
  meshShader.set("uShadowMap", 1);
  particleShader.use();
  particleShader.set("uTexture", 0);
  uiShader.use();
  uiShader.set("uTexture", 0);

  // The instance buffer must have its name before the meshes are uploaded, because each mesh's
  // vertex array records it as the source of its per-instance attributes.
  glGenBuffers(1, &instanceVbo);
  uploadMeshes();
  makeDynamicBuffers();

  // The shadow maps always exist, so the mesh shader's shadow sampler is bound to a depth texture even
  // in scenes without a sun.
  int size = options.shadowMapSize > 0 ? options.shadowMapSize : 1;
  if (!stillShadow.make(size) || !shadow.make(size)) {
    logWarning("renderer: the shadow map is not supported here; drawing without shadows");
    options.shadowMapSize = 0;
  }
  shadowSampled = shadow.texture;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (GLenum e = glGetError(); e != GL_NO_ERROR)
    logWarning("renderer: GL error " + std::to_string(e) + " during set-up");
  return true;
}

void Renderer::Impl::uploadMeshes() {
  for (size_t i = 0; i < meshes.size(); ++i) {
    // The first kShapes entries are the shared meshes and the rest their coarse copies in the same
    // order: with 7 shapes, index 9 is the coarse form of shape 2. meshFor relies on this layout.
    const MeshData& fine = primitiveMesh(static_cast<PrimitiveShape>(i % kShapes));
    MeshData coarse;
    if (i >= kShapes) coarse = coarseMesh(fine, kCoarseCells);
    const MeshData& data = i >= kShapes ? coarse : fine;
    struct Vertex {
      Vec3 position, normal;
      Vec2 uv;
    };
    std::vector<Vertex> vertices(data.positions.size());
    for (size_t v = 0; v < vertices.size(); ++v)
      vertices[v] = {data.positions[v], v < data.normals.size() ? data.normals[v] : kUp,
                     v < data.uvs.size() ? data.uvs[v] : Vec2(0)};
    GpuMesh& m = meshes[i];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    // The index buffer binding is stored in the vertex array, so the array must be bound here and
    // the buffer must stay bound until the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    m.indexCount = static_cast<int>(data.indices.size());
    // The per-instance attributes read the instance buffer; each run of a draw points them at its part.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // A divisor of 1 moves these attributes on once per instance instead of once per vertex. The
    // mesh's own attributes keep the buffer that was bound when their pointers were set.
    for (GLuint a = 3; a <= 11; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    pointInstances(0);
  }
  glBindVertexArray(0);
}

// Makes instance 0 of the next draw read record `first` of the instance buffer, as GL 3.3 and ES
// 3.0 have no base instance argument. The mesh's vertex array and instanceVbo must both be bound.
// Matrices take one attribute per column: 3 to 6 for the model, 7 to 9 for the normal matrix.
void Renderer::Impl::pointInstances(size_t first) {
  const GLsizei stride = sizeof(MeshInstance);
  auto at = [&](size_t offset) { return reinterpret_cast<void*>(first * sizeof(MeshInstance) + offset); };
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, model) + c * sizeof(Vec4)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, normal) + c * sizeof(Vec3)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, params)));
}

// Particles and UI have their own vertex layouts but share one index buffer. The vertex arrays
// store its name, not its contents, so it can be filled last and refilled later without setting
// them up again.
void Renderer::Impl::makeDynamicBuffers() {
  glGenBuffers(1, &quadIndices);
  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &particleVbo);
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<void*>(offsetof(ParticleVertex, color)));

  glGenVertexArrays(1, &uiVao);
  glGenBuffers(1, &uiVbo);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  growQuadIndices(1024);
}

void Renderer::Impl::growQuadIndices(size_t quads) {
  // 16-bit indices reach 16384 quads; draws split their batches at that size.
  quads = std::min<size_t>(quads, 16384);
  std::vector<uint16_t> idx;
  idx.reserve(quads * 6);
  for (size_t q = 0; q < quads; ++q) {
    // Each quad owns four vertices in a row: quad 2 starts at 8 and gives 8 9 10 8 10 11. The last
    // quad allowed, 16383, ends at vertex 65535, the largest 16-bit value.
    auto b = static_cast<uint16_t>(q * 4);
    idx.insert(idx.end(), {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), b,
                           static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)});
  }
  // Unbinding first keeps the index buffer binding below from changing whichever vertex array was
  // in use. Callers have to bind theirs again afterwards.
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
               GL_STATIC_DRAW);
  // Both capacities count quads, not vertices or indices, and hold the clamped number, which may
  // be lower than the one asked for.
  particleCapacity = uiCapacity = quads;
}

// ---- the public face -------------------------------------------------------------------------------------

Renderer::Renderer(std::unique_ptr<Impl> impl) : m(std::move(impl)) { m->stats = &m_stats; }
// Defined here because destroying the unique_ptr needs the complete Impl, which the public header
// only declares.
Renderer::~Renderer() = default;

// The image source is kept by reference, so it must outlive the renderer. If init fails, dropping
// impl frees whatever GL objects it had made.
std::unique_ptr<Renderer> Renderer::create(ProcLoader loader, ImageSource& images,
                                           const RendererOptions& options, std::string& error) {
  std::string missing;
  if (!loader || !gl::load(loader, missing)) {
    error = "OpenGL function " + missing + " is missing";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(images, options);
  if (!impl->init(error)) return nullptr;
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::drawFrame(World& world, IVec2 screen) {
  // The counters are reset in place, so the pointer Impl holds to them stays good and the passes
  // below add to fresh totals.
  m_stats = {};
  m->frame.ensure(screen);
  glBindFramebuffer(GL_FRAMEBUFFER, m->frame.fbo);
  // The passes paint over one another, so their order is the layering: the distortion comes before
  // the minimap and the UI, which therefore do not sway. They take the frame's size, which ensure
  // may have raised to 1, instead of `screen`.
  m->drawScene(world, m->frame.size);
  m->drawDistortion(m->frame.size);
  m->drawMinimap(world, m->frame.size);
  m->drawUi(world, m->frame.size);
  m->textures.endFrame();
  m->frameDrawn = true;
}

void Renderer::present(glm::ivec4 letterbox, IVec2 drawable) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A scissor rectangle left on by an earlier pass would cut both the clear and the copy.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawable.x, drawable.y);
  // The bars only: a frame that fills the window is copied over every pixel of it anyway.
  const bool fills = letterbox.x <= 0 && letterbox.y <= 0 && letterbox.x + letterbox.z >= drawable.x &&
                     letterbox.y + letterbox.w >= drawable.y;
  // Example: a 1440 x 1080 letterbox at x 240 in a 1920 x 1080 window leaves bars on both sides,
  // so the window is cleared. Before the first frame the window is cleared whatever the letterbox.
  if (!m->frameDrawn || !fills) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (!m->frameDrawn) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m->frame.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  IVec2 s = m->frame.size;
  // At equal size each pixel maps to exactly one, so nearest copies it unchanged; any other size
  // is scaled smoothly.
  GLenum filter = (letterbox.z == s.x && letterbox.w == s.y) ? GL_NEAREST : GL_LINEAR;
  glBlitFramebuffer(0, 0, s.x, s.y, letterbox.x, letterbox.y, letterbox.x + letterbox.z,
                    letterbox.y + letterbox.w, GL_COLOR_BUFFER_BIT, filter);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads into a second image first, since the rows have to be turned over. For a height of 3,
// output row 0 comes from raw row 2. `out` is left untouched when there is no frame yet.
bool Renderer::readFrame(PixelImage& out) {
  if (!m->frameDrawn) return false;
  IVec2 s = m->frame.size;
  PixelImage raw;
  raw.resize(s.x, s.y);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m->frame.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  out.resize(s.x, s.y);
  // GL rows run bottom up.
  for (int y = 0; y < s.y; ++y)
    std::memcpy(out.at(0, y), raw.at(0, s.y - 1 - y), static_cast<size_t>(s.x) * 4);
  // Blending can leave any alpha in the frame, which would show as holes in a saved picture. Alpha
  // is every fourth byte, starting at 3.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

bool Renderer::saveScreenshot(const std::string& pngPath) {
  PixelImage img;
  if (!readFrame(img)) {
    logWarning("screenshot " + pngPath + ": nothing has been drawn yet");
    return false;
  }
  return m->images.savePng(pngPath, img);
}

IVec2 Renderer::frameSize() const { return m->frame.size; }

KeyboardPanel& Renderer::keyboardPanel() { return m->keyboard; }

std::string Renderer::deviceName() const {
  // glGetString returns null on an error, and building a string from null is undefined, hence the
  // question marks.
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(r ? r : "?") + " / " + (v ? v : "?");
}

// Collects every failure instead of stopping at the first, one message after another; an empty
// result means that all of them built. The probes are local, so the shaders used for drawing are
// not replaced.
std::string Renderer::checkShaderDialects() const {
  std::string problems;
  for (GlslDialect d : {GlslDialect::Core330, GlslDialect::Es300})
    for (const shaders::Source* s : shaders::kAll) {
      Shader probe;
      std::string why;
      if (!probe.build(d, s->vertex, s->fragment, why))
        problems +=
            std::string(s->name) + (d == GlslDialect::Core330 ? " (3.30): " : " (ES 3.00): ") + why + "\n";
    }
  for (GlslDialect d : {GlslDialect::Core330, GlslDialect::Es300})
    for (int lights = 0; lights < Lighting::kLocalLights; ++lights) { // kMesh itself works out all
      Shader probe;
      std::string why;
      if (!probe.build(d, shaders::kMesh.vertex, shaders::meshFragment(lights).c_str(), why))
        problems += "mesh with " + std::to_string(lights) + " lights" +
                    (d == GlslDialect::Core330 ? " (3.30): " : " (ES 3.00): ") + why + "\n";
    }
  return problems;
}

} // namespace lp
