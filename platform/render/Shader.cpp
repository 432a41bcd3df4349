/*
 * Turns a pair of GLSL sources into a linked GL program and feeds its uniforms. A build compiles
 * both stages, links them and only then replaces the program held, so a failed rebuild leaves the
 * previous one usable. The setters write to whichever program is bound, so use() has to come
 * before them.
 */
#include "platform/render/Shader.h"

#include "platform/render/Gl.h"

#include <glm/gtc/type_ptr.hpp>

namespace lp {

using namespace gl;

const char* glslHeader(GlslDialect dialect) {
  if (dialect == GlslDialect::Core330) return "#version 330 core\n";
  // GLSL ES gives fragment shaders no default float precision, and sampler2DShadow none in either
  // stage, so both must be declared before the source uses them.
  return "#version 300 es\n"
         "precision highp float;\n"
         "precision highp int;\n"
         "precision highp sampler2DShadow;\n";
}

namespace {

GLuint compile(GLenum stage, GlslDialect dialect, const char* source, std::string& error) {
  GLuint s = glCreateShader(stage);
  // GL joins the two strings in order, which keeps #version ahead of everything else, as GLSL
  // demands.
  const char* parts[2] = {glslHeader(dialect), source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Holds up to 2047 characters and the terminator; GL cuts a longer log.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

} // namespace

Shader::~Shader() {
  // The function pointer is tested too, since it can be null if GL was never loaded.
  if (m_program && glDeleteProgram) glDeleteProgram(m_program);
}

bool Shader::build(GlslDialect dialect, const char* vertexSource, const char* fragmentSource,
                   std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, dialect, vertexSource, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, dialect, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // The linked program keeps its own executable; attached shaders are only flagged here and go
  // away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(p);
    return false;
  }
  if (m_program) glDeleteProgram(m_program);
  m_program = p;
  // Locations belong to one linked program, so old ones could address the wrong uniform.
  m_locations.clear();
  return true;
}

void Shader::use() const { glUseProgram(m_program); }

int Shader::location(const char* name) {
  auto it = m_locations.find(name);
  if (it != m_locations.end()) return it->second;
  // A result of -1 is cached as well, so an absent name costs one GL query per build.
  int loc = glGetUniformLocation(m_program, name);
  m_locations.emplace(name, loc);
  return loc;
}

void Shader::set(const char* name, int v) {
  if (int l = location(name); l >= 0) glUniform1i(l, v);
}
void Shader::set(const char* name, float v) {
  if (int l = location(name); l >= 0) glUniform1f(l, v);
}
void Shader::set(const char* name, Vec2 v) {
  if (int l = location(name); l >= 0) glUniform2f(l, v.x, v.y);
}
void Shader::set(const char* name, Vec3 v) {
  if (int l = location(name); l >= 0) glUniform3f(l, v.x, v.y, v.z);
}
void Shader::set(const char* name, Vec4 v) {
  if (int l = location(name); l >= 0) glUniform4f(l, v.x, v.y, v.z, v.w);
}
void Shader::set(const char* name, const glm::mat3& m) {
  if (int l = location(name); l >= 0) glUniformMatrix3fv(l, 1, GL_FALSE, glm::value_ptr(m));
}
void Shader::set(const char* name, const Mat4& m) {
  if (int l = location(name); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
}

} // namespace lp
