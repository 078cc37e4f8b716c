/*
 * Turns GLSL source into linked programs, looks up their uniforms, drains GL's error queue and
 * makes the vertex data for a full-view rectangle. A program is built in strict order: both stages
 * compile, then link, and the first failure ends the build with the driver's log in the error
 * text. Everything here needs a current GL context.
 */
#include "engine/render/gl/gl_resources.h"

#include <cassert>
#include <vector>

#include "platform/log.h"

namespace rl {
namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) glGetShaderInfoLog(shader, length, nullptr, text.data());
  return text;
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) glGetProgramInfoLog(program, length, nullptr, text.data());
  return text;
}

// A shader object lives only until it is linked, so a plain scope guard will do.
struct ShaderObject {
  GLuint id;
  explicit ShaderObject(GLenum type) : id(glCreateShader(type)) {}
  ~ShaderObject() { glDeleteShader(id); }
  ShaderObject(const ShaderObject&) = delete;
  ShaderObject& operator=(const ShaderObject&) = delete;
};

bool Compile(const ShaderObject& shader, const char* source, std::string* log_text) {
  glShaderSource(shader.id, 1, &source, nullptr);
  glCompileShader(shader.id);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.id, GL_COMPILE_STATUS, &ok);
  if (!ok) *log_text = ShaderLog(shader.id);
  return ok == GL_TRUE;
}

}  // namespace

// On failure the result is an empty program and `error` is written without a null check, so
// callers must pass a real string; on success it is left untouched.
GlProgram BuildProgram(std::string_view name, const char* vertex_source,
                       const char* fragment_source, std::string* error) {
  ShaderObject vs(GL_VERTEX_SHADER), fs(GL_FRAGMENT_SHADER);
  std::string text;
  if (!Compile(vs, vertex_source, &text)) {
    *error = log::Cat("shader '", name, "' vertex stage: ", text);
    return {};
  }
  if (!Compile(fs, fragment_source, &text)) {
    *error = log::Cat("shader '", name, "' fragment stage: ", text);
    return {};
  }
  GlProgram program = GlProgram::Create();
  glAttachShader(program.id(), vs.id);
  glAttachShader(program.id(), fs.id);
  glLinkProgram(program.id());
  // A shader still attached is only flagged by glDeleteShader; detaching lets the guards free both
  // on return.
  glDetachShader(program.id(), vs.id);
  glDetachShader(program.id(), fs.id);
  GLint ok = GL_FALSE;
  glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    *error = log::Cat("shader '", name, "' link: ", ProgramLog(program.id()));
    return {};
  }
  return program;
}

GLint UniformLocation(const GlProgram& program, const char* name) {
  const GLint location = glGetUniformLocation(program.id(), name);
  // With NDEBUG the check vanishes and -1 is returned, which glUniform calls silently ignore.
  assert(location >= 0 && "uniform not found in program: misspelt or optimised away");
  return location;
}

void ReportGlErrors(std::string_view where) {
  static int reported = 0;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    // The count is shared by all callers: after eight messages errors are still drained, but no
    // longer logged.
    if (reported < 8) log::Errorf("GL error 0x", std::hex, e, " in ", where);
    ++reported;
  }
}

ViewRectangle MakeViewRectangle() {
  // Two counter-clockwise triangles spanning -1..1 on both axes; with GL_CW as the front face,
  // back-face culling would drop them.
  const float corners[] = {-1, -1, 1, -1, -1, 1, -1, 1, 1, -1, 1, 1};
  ViewRectangle rectangle{GlVertexArray::Create(), GlBuffer::Create()};
  glBindVertexArray(rectangle.vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, rectangle.corners.id());
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The vertex array records the buffer bound at this call, so the bind must come first.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
  return rectangle;
}

}  // namespace rl
