#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::gl {

// Vertex attribute slots every scene program shares, so one vertex array per mesh
// serves them all.
enum AttributeSlot : GLuint {
  kAttrPosition = 0,
  kAttrNormal = 1,
  kAttrUv = 2,
  kAttrModel0 = 3,  // per instance: model matrix columns in 3..6
  // Per particle: its rim's softness (the particle program only, which has no matrix).
  kAttrSoftness = 4,
  kAttrColor = 7,  // per instance: tint
};

// A linked GLSL program with its uniform locations looked up once.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure `error` holds the driver's log and the program
  // stays empty. Binds the shared attribute slots before linking.
  bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
             std::string& error);
  void Release();

  GLuint id() const { return id_; }
  void Use() const { glUseProgram(id_); }
  // -1 for a uniform the program does not have (optimised away or misspelt); GL
  // ignores writes to -1, so callers need not check.
  GLint Uniform(const char* name);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine::gl
