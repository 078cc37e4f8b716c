#pragma once
// Owning wrappers for GL objects: each deletes its object when it goes away,
// so the renderer's members release everything in reverse order of creation.
// They must die while their context is current (the renderer before the window).
#include <string>
#include <string_view>
#include <utility>

#include <epoxy/gl.h>

namespace rl {

template <class Traits>
class GlHandle {
 public:
  GlHandle() = default;
  ~GlHandle() { Reset(); }
  GlHandle(GlHandle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlHandle& operator=(GlHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  GlHandle(const GlHandle&) = delete;
  GlHandle& operator=(const GlHandle&) = delete;

  /// A fresh object of this kind.
  static GlHandle Create() { return GlHandle(Traits::Create()); }
  /// Takes ownership of an existing name.
  static GlHandle Adopt(GLuint id) { return GlHandle(id); }
  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void Reset() {
    if (id_) Traits::Delete(id_);
    id_ = 0;
  }

 private:
  explicit GlHandle(GLuint id) : id_(id) {}
  GLuint id_ = 0;
};

struct GlBufferTraits {
  static GLuint Create() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return id;
  }
  static void Delete(GLuint id) { glDeleteBuffers(1, &id); }
};
struct GlVertexArrayTraits {
  static GLuint Create() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return id;
  }
  static void Delete(GLuint id) { glDeleteVertexArrays(1, &id); }
};
struct GlTextureTraits {
  static GLuint Create() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return id;
  }
  static void Delete(GLuint id) { glDeleteTextures(1, &id); }
};
struct GlSamplerTraits {
  static GLuint Create() {
    GLuint id = 0;
    glGenSamplers(1, &id);
    return id;
  }
  static void Delete(GLuint id) { glDeleteSamplers(1, &id); }
};
struct GlProgramTraits {
  static GLuint Create() { return glCreateProgram(); }
  static void Delete(GLuint id) { glDeleteProgram(id); }
};

using GlBuffer = GlHandle<GlBufferTraits>;
using GlVertexArray = GlHandle<GlVertexArrayTraits>;
using GlTexture = GlHandle<GlTextureTraits>;
using GlProgram = GlHandle<GlProgramTraits>;
using GlSampler = GlHandle<GlSamplerTraits>;

/// Compiles and links a vertex + fragment program; on failure returns an empty
/// handle and puts the driver's log, prefixed with `name`, in `error`.
GlProgram BuildProgram(std::string_view name, const char* vertex_source,
                       const char* fragment_source, std::string* error);

/// Location of a uniform; asserts in debug builds that the program uses it.
GLint UniformLocation(const GlProgram& program, const char* name);

/// Logs the first few GL errors raised since the last call, naming `where`.
void ReportGlErrors(std::string_view where);

/// Two triangles as a list over the whole viewport, their corners (-1..1) in attribute 0: a
/// shape Mesa's CPU rasteriser recognises as a window-aligned rectangle. Draw with
/// glDrawArrays(GL_TRIANGLES, 0, kViewRectangleVertices).
struct ViewRectangle {
  GlVertexArray vao;
  GlBuffer corners;
};
inline constexpr GLsizei kViewRectangleVertices = 6;
ViewRectangle MakeViewRectangle();

}  // namespace rl
