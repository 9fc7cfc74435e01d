// The cache of linked programs: a program is compiled once and read back on later starts, and a
// damaged or stale file is never trusted. Runs on desktop OpenGL and (render_tests_es) OpenGL ES.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "tests/render/SharedWindow.h"
#include "tests/support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int W = 64, H = 64;

// A triangle over the whole window, in one colour given by the fragment shader's defines.
const char* FillVertex = R"(void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
// COLOUR is left undefined here and comes from the defines passed beside the source, so one pair
// of shaders yields several programs.
const char* FillFragment = R"(out vec4 colour;
void main() { colour = vec4(COLOUR); }
)";
const char* Orange = "#define COLOUR 1.0, 0.5, 0.0, 1.0\n";
const char* Blue = "#define COLOUR 0.0, 0.0, 1.0, 1.0\n";

class ProgramCacheTest : public murel::test::SharedWindowTest<W, H> {
protected:
    void SetUp() override {
        folder_ = murel::test::TempDir("programs");
        // A cache is built just to ask whether this context supports it. Skipping in SetUp keeps
        // the test body from running at all.
        if (!render::ProgramCache(folder_).Enabled()) GTEST_SKIP() << "this driver hands out no program binaries";
    }

    // Goes into both Program and FileFor, which need the same four texts to mean the same program.
    const std::string& Prelude() const { return window_->Gl().shaderPrelude; }

    // The colour `program` draws at the window's centre.
    static std::array<int, 4> Drawn(GLuint program) {
        // The vertex array stays empty because the shader derives its corners from gl_VertexID: 0,
        // 1 and 2 give (-1, -1), (3, -1) and (-1, 3). A core profile still refuses to draw without
        // one bound.
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, W, H);
        // The context is shared, so state that could change the pixel is set here and not assumed.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        // Black is neither of the expected colours, so a program that draws nothing fails the
        // check.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        std::vector<std::uint8_t> frame = render::ReadFrame(W, H);
        glDeleteVertexArrays(1, &vao);
        // Four bytes a pixel, row by row: for 64 by 64 this is (32 * 64 + 32) * 4 = 8320.
        const std::size_t at = (static_cast<std::size_t>(H / 2) * W + W / 2) * 4;
        return {frame[at], frame[at + 1], frame[at + 2], frame[at + 3]};
    }
    static void ExpectNear(std::array<int, 4> got, std::array<int, 4> want, const std::string& what) {
        // Leaves room for rounding: 0.5 * 255 is 127.5, which may be stored as 127 or 128.
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], 2) << what << ", channel " << c;
    }

    fs::path folder_;
};

const std::array<int, 4> OrangeTexel = {255, 128, 0, 255}, BlueTexel = {0, 0, 255, 255};

}  // namespace

TEST_F(ProgramCacheTest, AProgramIsCompiledOnceAndReadBackOnTheNextStart) {
    {
        // Scoped so that the first cache is gone before the second opens, leaving the file as the
        // only way the program can carry over.
        render::ProgramCache first(folder_);
        GLuint p = first.Program(Prelude(), FillVertex, FillFragment, Orange);
        EXPECT_EQ(first.counts().compiled, 1);
        EXPECT_EQ(first.counts().loaded, 0);
        EXPECT_TRUE(fs::exists(first.FileFor(Prelude(), FillVertex, FillFragment, Orange)));
        ExpectNear(Drawn(p), OrangeTexel, "compiled");
        // The caller deletes the programs it is handed.
        glDeleteProgram(p);
    }
    render::ProgramCache second(folder_);
    GLuint p = second.Program(Prelude(), FillVertex, FillFragment, Orange);
    EXPECT_EQ(second.counts().loaded, 1);
    EXPECT_EQ(second.counts().compiled, 0);
    ExpectNear(Drawn(p), OrangeTexel, "read back");
    // Other defines are another program, with a file of its own.
    GLuint q = second.Program(Prelude(), FillVertex, FillFragment, Blue);
    // The count was 0 after the orange program was loaded, so this one compile belongs to the blue
    // variant.
    EXPECT_EQ(second.counts().compiled, 1);
    ExpectNear(Drawn(q), BlueTexel, "the other variant");
    glDeleteProgram(p);
    glDeleteProgram(q);
}

TEST_F(ProgramCacheTest, ADamagedOrStaleFileIsCompiledAgainAndWrittenAnew) {
    const struct {
        const char* what;
        // Receives the orange program's file and the blue one's; only the last case uses the
        // second.
        void (*damage)(const fs::path& file, const fs::path& other);
    } cases[] = {
        {"cut in half", [](const fs::path& f, const fs::path&) { fs::resize_file(f, fs::file_size(f) / 2); }},
        {"emptied", [](const fs::path& f, const fs::path&) { fs::resize_file(f, 0); }},
        {"one byte of the binary changed",
         [](const fs::path& f, const fs::path&) {
             // Opening for both reading and writing keeps the content, where writing alone would
             // truncate it.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekg(-1, std::ios::end);
             char c = 0;
             io.get(c);
             // Reading moved the position past the byte, so it has to go back before the write; a
             // file stream also needs a seek between the two.
             io.seekp(-1, std::ios::end);
             // XOR with a nonzero mask changes the byte whatever its value was.
             io.put(static_cast<char>(c ^ 0x5a));
         }},
        {"another program's file in its place (a stale key)",
         [](const fs::path& f, const fs::path& other) {
             // This file is intact but belongs to the blue program, so loading it without checking
             // its key would draw the wrong colour.
             fs::copy_file(other, f, fs::copy_options::overwrite_existing);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, since the previous one ends with repaired files.
        const fs::path folder = murel::test::TempDir("programs");
        fs::path file, other;
        {
            render::ProgramCache fill(folder);
            // Only the files matter here, so both programs are deleted at once.
            glDeleteProgram(fill.Program(Prelude(), FillVertex, FillFragment, Orange));
            glDeleteProgram(fill.Program(Prelude(), FillVertex, FillFragment, Blue));
            file = fill.FileFor(Prelude(), FillVertex, FillFragment, Orange);
            other = fill.FileFor(Prelude(), FillVertex, FillFragment, Blue);
        }
        c.damage(file, other);
        render::ProgramCache next(folder);
        GLuint p = next.Program(Prelude(), FillVertex, FillFragment, Orange);
        // A refused file counts as refused and compiled, not as loaded, and the caller still gets
        // a working program.
        EXPECT_EQ(next.counts().refused, 1);
        EXPECT_EQ(next.counts().compiled, 1);
        EXPECT_EQ(next.counts().loaded, 0);
        ExpectNear(Drawn(p), OrangeTexel, "compiled again");
        glDeleteProgram(p);
        // The file was written anew and is read back by the start after.
        render::ProgramCache after(folder);
        p = after.Program(Prelude(), FillVertex, FillFragment, Orange);
        EXPECT_EQ(after.counts().loaded, 1);
        ExpectNear(Drawn(p), OrangeTexel, "read back");
        glDeleteProgram(p);
    }
}
