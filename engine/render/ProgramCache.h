#pragma once
// Linked GL programs kept on disk between starts, so a start links each program from the driver's
// own binary instead of compiling its GLSL again.
//
// One file per program in the cache folder (the user's cache folder, see DefaultProgramCacheFolder),
// named by a hash of its key: the driver's vendor, renderer and version strings and every piece of
// the shader text. The file holds the key itself and a checksum of the binary; a file whose key,
// size or checksum does not match, or whose binary the driver refuses, is not trusted: the program
// is compiled from its text and the file written anew. Where the context has no program binaries
// (WebGL2; a driver with no binary format) every program is compiled and nothing is written.
#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::render {

// $XDG_CACHE_HOME/murel/programs, else $HOME/.cache/murel/programs; empty when neither is set (or
// in the browser build, which has no program binaries).
std::filesystem::path DefaultProgramCacheFolder();

class ProgramCache {
public:
    // Reads the current context's driver strings. An empty `folder` keeps nothing.
    explicit ProgramCache(std::filesystem::path folder);

    // A linked program of the vertex and fragment sources, each after `prelude`; `defines` go
    // into the fragment shader only. Compile or link failures are logged, as without a cache,
    // and such a program is never kept.
    GLuint Program(const std::string& prelude, const char* vertex, const char* fragment, const char* defines = "");

    // Whether the context can hand out and take back program binaries at all.
    bool Enabled() const { return enabled_; }
    struct Counts {
        int loaded = 0;    // taken from a file
        int compiled = 0;  // compiled from text (no file, or one not trusted)
        int refused = 0;   // files found but not trusted (damaged, stale or refused by the driver)
    };
    const Counts& counts() const { return counts_; }
    // The file a program of these sources is kept in.
    std::filesystem::path FileFor(const std::string& prelude, const char* vertex, const char* fragment,
                                  const char* defines = "") const;

private:
    std::string Key(const std::string& prelude, const char* vertex, const char* fragment, const char* defines) const;
    GLuint Load(const std::filesystem::path& file, const std::string& key);
    void Store(const std::filesystem::path& file, const std::string& key, GLuint program);

    std::filesystem::path folder_;
    std::string driver_;
    bool enabled_ = false;
    Counts counts_;
};

}  // namespace engine::render
