/*
 * Compiles a vertex and a fragment shader, links them with fixed attribute slots and caches
 * uniform locations by name. Build stores the program's id only after a successful link, so a
 * failure at any stage leaves the object empty with the reason in the error string.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

#include "engine/core/Format.h"

namespace engine::gl {

namespace {
std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating zero. At least one zeroed char is kept, so an empty
  // log still reads as an empty string.
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log.data();
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log.data();
}

GLuint Compile(GLenum stage, const char* source, std::string_view name, std::string& error) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = Format("shader '{0}' ({1}) does not compile: {2}", name,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", ShaderLog(shader));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

GlProgram::~GlProgram() {
  Release();
}

void GlProgram::Release() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  // Locations belong to one linked program and mean nothing for the next.
  uniforms_.clear();
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
  // The old program goes first, so a failed rebuild does not fall back to it.
  Release();
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Slots take effect at link time, hence before glLinkProgram. Names the shaders do not declare
  // are ignored, which lets aPosition and aCorner share slot 0, and iModel and iPositionSize slot
  // 3, as long as no program uses both of a pair.
  glBindAttribLocation(program, kAttrPosition, "aPosition");
  glBindAttribLocation(program, kAttrNormal, "aNormal");
  glBindAttribLocation(program, kAttrUv, "aUv");
  glBindAttribLocation(program, kAttrModel0, "iModel");
  glBindAttribLocation(program, kAttrColor, "iColor");
  glBindAttribLocation(program, kAttrPosition, "aCorner");
  glBindAttribLocation(program, kAttrModel0, "iPositionSize");
  glBindAttribLocation(program, kAttrSoftness, "iSoftness");
  glLinkProgram(program);
  // Still attached, the shaders are only marked here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = Format("shader '{0}' does not link: {1}", name, ProgramLog(program));
    glDeleteProgram(program);
    return false;
  }
  id_ = program;
  return true;
}

GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  // A result of -1 is cached too, so an absent uniform asks the driver only once.
  GLint location = glGetUniformLocation(id_, name);
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace engine::gl
