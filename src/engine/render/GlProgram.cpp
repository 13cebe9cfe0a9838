/*
 * Turns two shader texts into a linked GL program. Both stages go through compile, then build
 * links them, and a failure at any step frees what was made so far, puts the reason in `log` and
 * gives 0.
 */
#include "engine/render/GlProgram.h"

#include <GLES3/gl3.h>

namespace engine {

namespace {

GLuint compile(GLenum stage, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return shader;
    }
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports includes the closing zero. At least one character is kept, so an empty
    // driver log still leaves a valid string.
    std::string words(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, words.data());
    // Going through c_str() cuts the text at its first zero, dropping the padding.
    log = (stage == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + std::string(words.c_str());
    glDeleteShader(shader);
    return 0;
}

} // namespace

unsigned int GlProgram::build(const std::string& vertex, const std::string& fragment,
                              std::initializer_list<std::pair<unsigned int, const char*>> attributes,
                              std::string& log) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, log);
    if (!vs) {
        return 0;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // Bound locations take effect at the link, so this must come before glLinkProgram.
    for (const auto& [location, name] : attributes) {
        glBindAttribLocation(id, location, name);
    }
    glLinkProgram(id);
    // A stage still attached is only marked here and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::string words(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(id, length, nullptr, words.data());
        log = "link: " + std::string(words.c_str());
        glDeleteProgram(id);
        return 0;
    }
    return id;
}

} // namespace engine
