#pragma once
// The browser build's answer to the GL loader header: WebGL2 is OpenGL ES 3.0, whose functions
// emscripten links directly, so nothing is loaded and the three queries the window makes have
// fixed or looked-up answers.
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstring>

// Desktop-only switches the renderer names but uses only on desktop OpenGL.
#ifndef GL_FRAMEBUFFER_SRGB
#define GL_FRAMEBUFFER_SRGB 0x8DB9
#endif

// WebGL2 is never desktop OpenGL.
inline bool epoxy_is_desktop_gl() { return false; }
// ES 3.0, as 10 * major + minor.
inline int epoxy_gl_version() { return 30; }
// Extensions the context enabled when it was made (emscripten enables the ones it supports).
inline bool epoxy_has_gl_extension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all || !name) return false;
    const std::size_t n = std::strlen(name);
    for (const char* at = std::strstr(all, name); at; at = std::strstr(at + 1, name))
        if ((at == all || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
    return false;
}
