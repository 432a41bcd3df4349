#pragma once
// The renderer's insides, shared by its topic files: Renderer.cpp (set-up, frame image, present),
// Renderer_scene.cpp (cameras, meshes, shadows), Renderer_particles.cpp, Renderer_ui.cpp and
// Renderer_minimap.cpp.

#include "platform/graphics/Bounds.h"
#include "platform/physics/PrimitiveMeshes.h"
#include "platform/render/KeyboardPanel.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/Textures.h"
#include "platform/ui/DrawList.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace lp {

class Camera;
class Light;
class MeshRenderer;
class MinimapOverlay;
class RenderSettings;
class ScreenDistortion;

struct GpuMesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
};

/// An offscreen colour image with a depth buffer.
struct FrameTarget {
  unsigned fbo = 0, color = 0, depth = 0;
  IVec2 size{0, 0};
  void ensure(IVec2 wanted);
  void release();
};

/// One mesh renderer as this frame draws it.
struct MeshDraw {
  const MeshRenderer* renderer = nullptr;
  PrimitiveShape shape = PrimitiveShape::Box;
  Color color;
  Vec2 tiling{1, 1};
  bool unlit = false;
  bool receiveShadows = true;
  bool castShadows = true;
  Mat4 model{1.0f};
  glm::mat3 normalMatrix{1.0f};
  Bounds bounds;
  int queue = 0;
  bool blended = false;
  bool mirrored = false; // negative scale turns the winding inside out
  bool coarse = false;   // drawn with the coarse mesh in the view being drawn
  unsigned texture = 0;
  float distance = 0; // from the camera being drawn
};

/// The sun and the sky as this frame lights the scene.
struct Lighting {
  Vec3 direction{0.3f, -0.85f, 0.45f};
  Vec3 sunColor{0.85f, 0.83f, 0.78f};
  Vec3 ambient{0.5f, 0.53f, 0.6f};
  bool shadows = false;
  float shadowStrength = 0;
  float shadowDistance = 60;
  Mat4 lightViewProj{1.0f};
  float normalOffset = 0;
  Mat4 mainViewProj{1.0f};     // the main camera's, for the shadow casters' level of detail
  float mainPixelsPerUnit = 1; // screen pixels per world unit at distance 1 in the main view
  Vec3 fogColor{0, 0, 0};
  Vec3 fog{0, 1, 0}; // start, end, on
  // The point and spot lights nearest the main camera, as the mesh shader takes them.
  static constexpr int kLocalLights = 4; // the size of the shader's arrays
  int localCount = 0;
  std::array<Vec4, kLocalLights> localPosRange{}; // position, range
  std::array<Vec4, kLocalLights> localDirOuter{}; // direction, cosine of the cone's edge (-2: a point light)
  std::array<Vec4, kLocalLights> localColorInner{}; // colour times intensity, cosine where the cone is full
};

/// One view of the scene: where it goes, how it looks at the world, and what it draws.
struct ViewSetup {
  unsigned fbo = 0;
  glm::ivec4 viewport{0, 0, 1, 1}; // GL pixels, y from the bottom
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 eye{0, 0, 0};
  Color background{0, 0, 0, 1};
  bool particles = true;
};

/// What one instanced mesh brings to the mesh shader (attributes 3 to 11).
struct MeshInstance {
  Vec4 model[4];
  Vec3 normal[3];
  Vec4 color;  // premultiplied
  Vec4 params; // tiling x, tiling y, unlit, receives shadows
};

struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Vec4 color; // straight alpha
};

struct ParticleVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
};

struct Renderer::Impl {
  Impl(ImageSource& images, const RendererOptions& options)
      : images(images), options(options), textures(images) {}
  ~Impl();

  ImageSource& images;
  RendererOptions options;
  GlslDialect dialect = GlslDialect::Core330;
  RenderStats* stats = nullptr;

  Shader meshShader, shadowShader, particleShader, uiShader;
  /// meshShader works out no point or spot lights; meshVariants[i] works out i + 1 of them (see
  /// ShaderSources.cpp), each built the first time something is drawn with it.
  struct MeshVariant {
    Shader shader;
    bool tried = false, built = false;
  };
  std::array<MeshVariant, Lighting::kLocalLights> meshVariants;
  /// The shader for this frame's local lights: meshShader for none (or when a variant cannot build).
  Shader& meshVariant(int localLights);
  /// `s`, given the uniforms of the draws under way if it lacks them (bit `bit` of meshUniformsSet).
  Shader& meshUniformsFor(Shader& s, size_t bit);
  /// Gives `s` the sun, the fog, the local lights and the camera of the mesh draws under way.
  void setMeshUniforms(Shader& s);
  Mat4 meshViewProj{1.0f}; // the camera of the mesh draws under way
  Vec3 meshEye{0, 0, 0};
  unsigned meshUniformsSet = 0; // bit i: meshVariants[i] has them, the last bit meshShader
  /// The primitive meshes, then their coarse copies (index + kShapes).
  static constexpr size_t kShapes = 7;
  std::array<GpuMesh, kShapes * 2> meshes{};
  [[nodiscard]] const GpuMesh& meshFor(const MeshDraw& d) const {
    return meshes[static_cast<size_t>(d.shape) + (d.coarse ? kShapes : 0)];
  }
  TextureCache textures;
  FrameTarget frame;
  bool frameDrawn = false;

  // The sun's shadow map comes in two layers. The still map holds the casters that have not moved for a
  // while and is drawn again only when one of them changes, a new one settles, or the light's view of
  // the map moves; the map the meshes sample is a copy of it with the moving casters (the player, cars,
  // people) drawn over, made again each frame one of them moves.
  struct ShadowMap {
    unsigned fbo = 0, texture = 0;
    bool make(int size);
    void release();
  };
  ShadowMap stillShadow, shadow;
  /// The map the meshes sample this frame: the still one while nothing moving casts into view.
  unsigned shadowSampled = 0;
  /// The light's view of the map (ShadowView) is kept while it still covers what must be shaded, so a
  /// walking camera does not move the still map with every step.
  struct ShadowView {
    Mat4 toLight{1.0f};
    Vec2 centre{0, 0};
    float side = 0;
    float zNear = 0, zFar = 0;
    bool valid = false;
  };
  ShadowView shadowView;
  /// What the renderer knows of each mesh renderer that may cast: where it was last frame, for how many
  /// frames it has stood still, and whether the still map holds it.
  struct CasterTrack {
    Mat4 model{1.0f};
    PrimitiveShape shape = PrimitiveShape::Box;
    int stillFrames = 0;
    uint64_t seenFrame = 0;
    bool inStill = false;
  };
  std::unordered_map<const MeshRenderer*, CasterTrack> casterTracks;
  /// Frames a caster stands still before the still map takes it in.
  static constexpr int kSettleFrames = 30;
  uint64_t shadowFrame = 0;
  size_t stillCasterCount = 0; // tracks with inStill set
  Mat4 stillViewProj{0.0f};    // the light's view the still map was drawn with
  bool stillValid = false;
  // What the sampled map holds over the still one, to skip making it again for a still frame.
  struct MovingCaster {
    PrimitiveShape shape;
    bool coarse;
    Mat4 model;
    friend bool operator==(const MovingCaster&, const MovingCaster&) = default;
  };
  std::vector<MovingCaster> movingCasters;
  bool movingValid = false;
  // The texels of the sampled map the moving casters were drawn over (left, bottom, right, top; the ends
  // excluded): only there does it differ from the still map.
  glm::ivec4 movingRegion{0};
  unsigned quadIndices = 0; // 0 1 2 0 2 3 for every quad of the dynamic buffers
  unsigned instanceVbo = 0;
  std::vector<MeshInstance> instances;
  unsigned particleVao = 0, particleVbo = 0;
  unsigned uiVao = 0, uiVbo = 0;
  size_t particleCapacity = 0, uiCapacity = 0;
  std::vector<ParticleVertex> particleVertices;
  std::vector<UiVertex> uiVertices;
  std::vector<MeshDraw> items;
  Lighting lighting;

  // Renderer.cpp
  bool init(std::string& error);
  void uploadMeshes();
  void makeDynamicBuffers();
  void growQuadIndices(size_t quads);

  // Renderer_scene.cpp
  void collectItems(World& world);
  void prepareLighting(World& world, const Camera* mainCamera, IVec2 screen);
  /// Takes the point and spot lights nearest `around` into this frame's lighting.
  void gatherLocalLights(World& world, Vec3 around);
  /// Fits the sun's shadow map around the casters that can shade the main camera's near view.
  void fitShadowMap(const Camera& camera, IVec2 screen);
  void drawShadowMap();
  /// Notes which casters moved since the last frame; true when the still map no longer shows the scene.
  bool trackCasters();
  /// Draws the casters' depth into `target`, only inside `region` (texels, as movingRegion) when given.
  void drawCasters(const ShadowMap& target, const std::vector<const MeshDraw*>& casters, bool clear,
                   const glm::ivec4* region = nullptr);
  /// The texels of the shadow map the casters' bounds cover, with a texel to spare on each side.
  [[nodiscard]] glm::ivec4 texelsUnder(const std::vector<const MeshDraw*>& casters) const;
  void drawCamera(World& world, const Camera& camera, IVec2 screen, unsigned target);
  void drawView(World& world, const ViewSetup& view);
  void drawItems(const std::vector<const MeshDraw*>& list, const Mat4& viewProj, Vec3 cameraPosition);
  /// Uploads the instances of `list` and draws them in runs of one shape, texture and winding.
  void drawInstanced(const std::vector<const MeshDraw*>& list, bool depthOnly);
  void pointInstances(size_t first);
  void drawScene(World& world, IVec2 screen);

  // Renderer_particles.cpp
  void drawParticles(World& world, const Mat4& view, const Mat4& viewProj, Vec3 cameraPosition);

  // Renderer_effects.cpp
  /// Where the cameras draw this frame: the frame itself, or the effect image while the main camera
  /// sways (ScreenDistortion).
  unsigned sceneTarget(World& world, IVec2 screen);
  /// Draws the swaying scene from the effect image into the frame; nothing when it does not sway.
  void drawDistortion(IVec2 screen);
  FrameTarget effectTarget;
  const ScreenDistortion* distortion = nullptr; // this frame's, from sceneTarget to drawDistortion

  // Renderer_minimap.cpp
  void drawMinimap(World& world, IVec2 screen);
  void drawMinimapView(World& world, const MinimapOverlay& map, Vec3 centre, int side);
  void drawMinimapOverlay(const MinimapOverlay& map, Vec3 centre, Vec4 rect, IVec2 screen);
  FrameTarget minimapTarget;
  uint64_t minimapFrame = 0;

  // Renderer_ui.cpp
  void drawUi(World& world, IVec2 screen);
  void flushUi(unsigned texture, IVec2 screen);
  /// Queues a laid-out text with its top left at `topLeft` (whole pixels) in the current batch.
  const TextTexture& queueText(const TextRequest& request, Vec2 topLeft, float alpha, unsigned& batchTexture,
                               IVec2 screen);
  /// Queues a plain rectangle of colour.
  void queueRect(Rect r, Color c, unsigned& batchTexture, IVec2 screen);
  /// Switches the batch to `texture`, drawing what was queued for the previous one.
  void useUiTexture(unsigned texture, unsigned& batchTexture, IVec2 screen);

  // Renderer_keyboard.cpp
  void drawKeyboard(World& world, IVec2 screen, unsigned& batchTexture);
  KeyboardPanel keyboard;
};

/// Appends the quads of a UI image (fill, nine-slice, aspect) to a batch.
void appendUiImage(std::vector<UiVertex>& out, const DrawItem& item, const GpuTexture& texture, IVec2 screen);

/// The six planes of a view-projection's frustum; a box entirely behind one is out of view.
struct Frustum {
  std::array<Vec4, 6> planes;
  explicit Frustum(const Mat4& viewProj);
  [[nodiscard]] bool intersects(const Bounds& b) const;
};

} // namespace lp
