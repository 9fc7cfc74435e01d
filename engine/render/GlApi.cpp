/*
 * Turns a GL API name, from a caller or the MUREL_GL variable, into a GlApi value, falling back to
 * desktop when the variable is unset, empty or unknown.
 */
#include <cstdio>
#include <cstdlib>

#include "engine/render/Window.h"

namespace engine::render {

std::optional<GlApi> ParseGlApi(std::string_view name) {
    if (name == "desktop") return GlApi::Desktop;
    if (name == "es") return GlApi::Es;
    return std::nullopt;
}

GlApi GlApiFromEnvironment() {
    const char* env = std::getenv("MUREL_GL");
    if (!env || !*env) return GlApi::Desktop;
    if (auto api = ParseGlApi(env)) return *api;
    std::fprintf(stderr, "murel: MUREL_GL='%s' names no OpenGL (desktop or es); using desktop\n", env);
    return GlApi::Desktop;
}

}  // namespace engine::render
