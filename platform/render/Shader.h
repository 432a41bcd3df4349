#pragma once
// A linked GL program built from version-less sources: the header for OpenGL 3.3 core or OpenGL ES 3.0
// is prepended here, so every shader is written once in the subset both languages share.

#include "platform/core/Math.h"

#include <string>
#include <unordered_map>

namespace lp {

enum class GlslDialect { Core330, Es300 };

/// The lines put before every shader source of `dialect`.
[[nodiscard]] const char* glslHeader(GlslDialect dialect);

class Shader {
public:
  Shader() = default;
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;
  ~Shader();

  /// Compiles and links; false with the compiler's message in `error`.
  bool build(GlslDialect dialect, const char* vertexSource, const char* fragmentSource, std::string& error);
  void use() const;
  [[nodiscard]] unsigned id() const { return m_program; }

  // Uniforms by name; a name the program lacks (optimised out) is ignored.
  void set(const char* name, int v);
  void set(const char* name, float v);
  void set(const char* name, Vec2 v);
  void set(const char* name, Vec3 v);
  void set(const char* name, Vec4 v);
  void set(const char* name, const glm::mat3& m);
  void set(const char* name, const Mat4& m);
  /// The location of a uniform, for draws that set it often; -1 if the program lacks it.
  int location(const char* name);

private:
  unsigned m_program = 0;
  std::unordered_map<std::string, int> m_locations;
};

} // namespace lp
