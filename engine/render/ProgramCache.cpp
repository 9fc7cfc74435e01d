/*
 * Builds linked GL programs from GLSL text and, where the context supports program binaries, keeps
 * each one in a file so that a later request can skip compiling. Program makes a key from the
 * driver strings and the sources, tries Load, and on a miss compiles, links and hands the result
 * to Store. The file name is only a hash of the key, so Load also compares the whole key stored
 * inside. The constructor queries GL, so a context must be current before it runs.
 */
#include "engine/render/ProgramCache.h"

#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine::render {

namespace {

namespace fs = std::filesystem;

// Each byte is xored in first and the sum multiplied after. Passing an earlier result as h
// continues the hash over a further block; an empty block returns h unchanged.
std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t h = 0xcbf29ce484222325ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// glGetString returns null on an error, and a std::string cannot be built from null.
std::string GlText(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

// One shader from its parts: the context's prelude, variant defines, then the source.
GLuint Compile(GLenum type, const std::string& prelude, const char* defines, const char* src) {
    // The strings are joined in this order: defines have to come ahead of the source that tests
    // them, and a #version line can only open the prelude.
    GLuint s = glCreateShader(type);
    const char* parts[] = {prelude.c_str(), defines, src};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogError(fmt::format("shader failed to compile: {}", log));
    }
    // Returned even after a failed compile: the link then fails too, so Program does not store the
    // result.
    return s;
}

bool Linked(GLuint program) {
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok != 0;
}

#ifndef __EMSCRIPTEN__
// "MURELPRG" then the layout's version: a file of another layout is not read.
constexpr char Magic[8] = {'M', 'U', 'R', 'E', 'L', 'P', 'R', 'G'};
// Has to change together with the order or size of the fields in Store and Load; older files are
// then refused and overwritten.
constexpr std::uint32_t Layout = 1;

// The file's numbers, little-endian.
void PutU32(std::string& out, std::uint32_t v) {
    // Lowest byte first, whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Reads the little-endian numbers PutU32 and PutU64 wrote; false past the end.
struct Reader {
    // Only a reference, so the string must outlive the reader. The position must not pass the
    // string's size: the subtractions below are unsigned and would wrap to a huge remainder.
    const std::string& bytes;
    std::size_t at = 0;
    bool U32(std::uint32_t& v) {
        if (bytes.size() - at < 4) return false;
        v = 0;
        // Through unsigned char first, as a plain char of 0x80 or more may be negative and its
        // sign bits would spoil the higher bytes.
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        at += 4;
        return true;
    }
    bool U64(std::uint64_t& v) {
        if (bytes.size() - at < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        at += 8;
        return true;
    }
};

#endif

}  // namespace

fs::path DefaultProgramCacheFolder() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    // A relative path is passed over, as it would depend on the directory the program was started
    // from; HOME is tried next.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "murel" / "programs";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "murel" / "programs";
    return {};
#endif
}

ProgramCache::ProgramCache(fs::path folder) : folder_(std::move(folder)) {
#ifndef __EMSCRIPTEN__
    // WebGL2 has no program binaries; everywhere else they are in GL 4.1, ES 3.0 and an extension.
    const bool api = epoxy_is_desktop_gl()
                         ? epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary")
                         : epoxy_gl_version() >= 30;
    // Stays 0 when the query is skipped, which leaves the cache off. A context that does not know
    // this enum would raise a GL error.
    GLint formats = 0;
    if (api) glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    enabled_ = !folder_.empty() && formats > 0;
#endif
    driver_ = GlText(GL_VENDOR) + "\n" + GlText(GL_RENDERER) + "\n" + GlText(GL_VERSION) + "\n" +
              GlText(GL_SHADING_LANGUAGE_VERSION) + "\n";
}

std::string ProgramCache::Key(const std::string& prelude, const char* vertex, const char* fragment,
                              const char* defines) const {
    // Each part with its length first, so no two different sets of parts read as one text.
    std::string key = driver_;
    // The parts "ab" and "c" become 2:ab and 1:c, while "a" and "bc" become 1:a and 2:bc.
    for (std::string_view part :
         {std::string_view(prelude), std::string_view(defines), std::string_view(vertex), std::string_view(fragment)})
        key += std::to_string(part.size()) + ":" + std::string(part) + "\n";
    return key;
}

fs::path ProgramCache::FileFor(const std::string& prelude, const char* vertex, const char* fragment,
                               const char* defines) const {
    std::string key = Key(prelude, vertex, fragment, defines);
    // Must build the name exactly as Program does, or it would point at a file Program does not
    // use.
    return folder_ / fmt::format("{:016x}.program", Fnv1a(key.data(), key.size()));
}

GLuint ProgramCache::Program(const std::string& prelude, const char* vertex, const char* fragment,
                             const char* defines) {
    const std::string key = Key(prelude, vertex, fragment, defines);
    const fs::path file = folder_ / fmt::format("{:016x}.program", Fnv1a(key.data(), key.size()));
    // A refused file counts under both refused and compiled, since Load returns 0 and the code
    // goes on to compile.
    if (enabled_)
        if (GLuint p = Load(file, key)) {
            ++counts_.loaded;
            return p;
        }
    ++counts_.compiled;
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, prelude, "", vertex),
           f = Compile(GL_FRAGMENT_SHADER, prelude, defines, fragment);
    glAttachShader(p, v);
    glAttachShader(p, f);
#ifndef __EMSCRIPTEN__
    // Set before linking, as the hint takes effect at the next link.
    if (enabled_) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glLinkProgram(p);
    if (!Linked(p)) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Debug::LogError(fmt::format("shader program failed to link: {}", log));
    } else if (enabled_) {
        Store(file, key, p);
    }
    // A linked program no longer needs its shader objects; one still attached would stay in memory
    // as long as the program.
    glDetachShader(p, v);
    glDetachShader(p, f);
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

GLuint ProgramCache::Load(const fs::path& file, const std::string& key) {
#ifdef __EMSCRIPTEN__
    (void)file, (void)key;
    return 0;
#else
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // magic, layout, binary format, key length, key, binary length, binary checksum, binary
    Reader r{bytes};
    std::uint32_t layout = 0, format = 0, keyLength = 0, binaryLength = 0;
    std::uint64_t checksum = 0;
    bool whole = bytes.size() >= sizeof Magic && std::memcmp(bytes.data(), Magic, sizeof Magic) == 0;
    r.at = sizeof Magic;
    // Each test guards those after it, so a file shorter than the magic never reaches the unsigned
    // subtraction, and the key's bytes are compared only once their length is known to fit.
    whole = whole && r.U32(layout) && layout == Layout && r.U32(format) && r.U32(keyLength) &&
            keyLength == key.size() && bytes.size() - r.at >= keyLength && bytes.compare(r.at, keyLength, key) == 0;
    if (whole) r.at += keyLength;
    // The binary has to fill the rest of the file exactly: a cut file and one with bytes appended
    // both fail before the checksum is computed.
    whole = whole && r.U32(binaryLength) && r.U64(checksum) && bytes.size() - r.at == binaryLength &&
            binaryLength > 0 && Fnv1a(bytes.data() + r.at, binaryLength) == checksum;
    if (!whole) {
        ++counts_.refused;
        return 0;
    }
    GLuint p = glCreateProgram();
    glProgramBinary(p, format, bytes.data() + r.at, static_cast<GLsizei>(binaryLength));
    // A driver that changed under the same strings, or a binary it cannot use, fails the link.
    if (!Linked(p)) {
        glDeleteProgram(p);
        ++counts_.refused;
        return 0;
    }
    return p;
#endif
}

void ProgramCache::Store(const fs::path& file, const std::string& key, GLuint program) {
#ifdef __EMSCRIPTEN__
    (void)file, (void)key, (void)program;
#else
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei got = 0;
    glGetProgramBinary(program, length, &got, &format, binary.data());
    if (got <= 0) return;
    std::string out(Magic, sizeof Magic);
    PutU32(out, Layout);
    PutU32(out, format);
    PutU32(out, static_cast<std::uint32_t>(key.size()));
    out += key;
    PutU32(out, static_cast<std::uint32_t>(got));
    PutU64(out, Fnv1a(binary.data(), static_cast<std::size_t>(got)));
    out.append(binary.data(), static_cast<std::size_t>(got));
    // Written beside and renamed over, so a start that stops half way leaves the old file or none.
    std::error_code ec;
    // The error is not looked at: without the folder the file cannot be opened either, and the
    // flush test returns.
    fs::create_directories(folder_, ec);
    const fs::path part = file.string() + ".part";
    {
        std::ofstream f(part, std::ios::binary | std::ios::trunc);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        // Flushing makes a full disk show up here, before the rename could put a cut file in
        // place.
        if (!f.flush()) {
            f.close();
            fs::remove(part, ec);
            return;
        }
    }
    // The stream's block has ended, so the file is closed by now. A failed rename costs no more
    // than a compile at the next start.
    fs::rename(part, file, ec);
    if (ec) fs::remove(part, ec);
#endif
}

}  // namespace engine::render
