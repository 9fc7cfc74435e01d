/*
 * Saves a session's input as text, one JSON object per line after a header line, and plays it back
 * frame by frame. InputRecorder gathers control values through InputCtrl's post observer and
 * pointer events through Pointer, and EndFrame writes what the frame collected. ReadRecording
 * checks a whole file before returning it, and InputReplayer hands each frame's posts to a
 * ReplayInput component and its pointers to the current EventSystem. BeforeFrame belongs ahead of
 * a World step and EndFrame after it, which keeps their frame numbers in agreement. GameStateHash
 * condenses the scene objects into one number for comparing runs.
 */
#include "app/murel/InputRecording.h"

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "input/InputCtrl.h"

namespace murel {

using nlohmann::json;

namespace {

json ValueToJson(const engine::Value& v) {
    switch (v.Kind()) {
        case engine::ValueKind::Bool: return v.AsBool();
        case engine::ValueKind::Vector2: {
            engine::Vector2 p = v.As<engine::Vector2>();
            return json::array({p.x, p.y});
        }
        case engine::ValueKind::Float: return v.As<float>();
        case engine::ValueKind::Int32: return v.As<std::int32_t>();
        default: return v.ToString();  // no control posts other kinds; kept readable
    }
}

engine::Value ValueFromJson(const json& j) {
    if (j.is_boolean()) return engine::Value(j.get<bool>());
    // Must come before the general number test, which integers also pass. The text keeps the kinds
    // apart: 1 comes back as an integer and 1.0 as a float.
    if (j.is_number_integer()) return engine::Value(j.get<std::int32_t>());
    if (j.is_number()) return engine::Value(j.get<float>());
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
        return engine::Value(engine::Vector2(j[0].get<float>(), j[1].get<float>()));
    if (j.is_string()) return engine::Value(j.get<std::string>());
    throw std::runtime_error("a posted value must be a boolean, a number or an [x, y] pair");
}

constexpr std::int64_t kMaxScreenSide = 16384;  // pixels
// Divided by the frame time this gives the highest frame number accepted: at 0.02 s per frame,
// 86400 / 0.02 = 4320000.
constexpr double kMaxReplaySeconds = 24.0 * 3600.0;

// An integer member of the header within [lo, hi]; `fallback` when it is absent.
std::int64_t HeaderInteger(const json& header, const char* key, std::int64_t fallback, std::int64_t lo,
                           std::int64_t hi) {
    auto it = header.find(key);
    if (it == header.end()) return fallback;
    // Both bounds are allowed, so a width of 16384 passes and 16385 does not. The type is tested
    // first, so a string or a fraction gets this message, with the key in it, instead of a
    // conversion error from the JSON library.
    if (!it->is_number_integer() || it->get<std::int64_t>() < lo || it->get<std::int64_t>() > hi)
        throw std::runtime_error(std::string(key) + " must be an integer from " + std::to_string(lo) + " to " +
                                 std::to_string(hi) + ", not " + it->dump());
    return it->get<std::int64_t>();
}

RecordedFrame FrameFromJson(const json& j) {
    RecordedFrame f;
    const json& frame = j.at("frame");
    // Compared as 64 bits before narrowing: 4294967296 is refused here, where a direct conversion
    // to int would turn it into 0.
    if (!frame.is_number_integer() || frame.get<std::int64_t>() < INT32_MIN || frame.get<std::int64_t>() > INT32_MAX)
        throw std::runtime_error("a frame number must be an integer");
    f.frame = frame.get<int>();
    // Both lists may be absent, since FrameToJson leaves out empty ones.
    if (auto it = j.find("posts"); it != j.end())
        for (const json& p : *it) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_string())
                throw std::runtime_error("a post must be [key, value]");
            f.posts.push_back({p[0].get<std::string>(), ValueFromJson(p[1])});
        }
    if (auto it = j.find("pointers"); it != j.end())
        for (const json& p : *it) {
            if (!p.is_array() || p.size() != 5) throw std::runtime_error("a pointer must be [id, phase, x, y, button]");
            RecordedPointer r;
            r.pointerId = p[0].get<int>();
            r.phase = p[1].get<int>();
            // The phases are those SendPointer tells apart: 0 presses, 1 moves and 2 releases.
            if (r.phase < 0 || r.phase > 2) throw std::runtime_error("a pointer phase is 0, 1 or 2");
            r.position = {p[2].get<float>(), p[3].get<float>()};
            r.button = p[4].get<int>();
            f.pointers.push_back(r);
        }
    return f;
}

json FrameToJson(const RecordedFrame& f) {
    json j{{"frame", f.frame}};
    if (!f.posts.empty()) {
        json posts = json::array();
        for (const auto& p : f.posts) posts.push_back(json::array({p.key, ValueToJson(p.value)}));
        j["posts"] = std::move(posts);
    }
    if (!f.pointers.empty()) {
        json pointers = json::array();
        for (const auto& p : f.pointers)
            pointers.push_back(json::array({p.pointerId, p.phase, p.position.x, p.position.y, p.button}));
        j["pointers"] = std::move(pointers);
    }
    return j;
}

// Without a current event system the event is dropped. The button is passed on only for a press;
// moves and releases are matched by pointer id.
void SendPointer(const RecordedPointer& p) {
    engine::EventSystem* es = engine::EventSystem::current();
    if (!es) return;
    if (p.phase == 0)
        es->PointerDown(p.pointerId, p.position, static_cast<engine::PointerButton>(p.button));
    else if (p.phase == 1)
        es->PointerMove(p.pointerId, p.position);
    else
        es->PointerUp(p.pointerId, p.position);
}

}  // namespace

// The first line that is not empty must be the header, because its frame time sets the limit for
// the frame numbers after it. Header members left out keep the defaults of Recording, except the
// scene, which becomes empty, and the seed, which becomes 0.
Recording ReadRecording(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the recording " + file.string());
    Recording r;
    std::string line;
    int number = 0;
    bool header = false;
    int lastFrame = -1;
    std::int64_t maxFrame = 0;
    while (std::getline(in, line)) {
        // Empty lines are counted before they are skipped, so the number in an error message
        // matches the line in a text editor.
        ++number;
        if (line.empty()) continue;
        try {
            json j = json::parse(line);
            if (!header) {
                if (j.value("murelInputRecording", 0) != 1) throw std::runtime_error("not a Murel input recording");
                if (auto t = j.find("frameTime"); t != j.end()) {
                    if (!t->is_number()) throw std::runtime_error("frameTime must be a number");
                    r.frameTime = t->get<float>();
                }
                // Written as a negated range so that a NaN fails as well; zero has to be refused
                // because the frame time is a divisor below.
                if (!(r.frameTime > 0.0f && r.frameTime <= 1.0f))
                    throw std::runtime_error("frameTime must be in (0, 1]");
                r.width = HeaderInteger(j, "width", r.width, 1, kMaxScreenSide);
                r.height = HeaderInteger(j, "height", r.height, 1, kMaxScreenSide);
                if (auto sc = j.find("scene"); sc != j.end() && !sc->is_string())
                    throw std::runtime_error("scene must be a scene name");
                r.scene = j.value("scene", std::string());
                r.seed = static_cast<unsigned>(HeaderInteger(j, "seed", 0, 0, UINT32_MAX));
                // A day of play at the recording's frame time: any later frame could never be
                // reached by a replay in reasonable time (the frame counter itself would wrap).
                maxFrame = static_cast<std::int64_t>(kMaxReplaySeconds / r.frameTime);
                header = true;
                continue;
            }
            RecordedFrame f = FrameFromJson(j);
            if (f.frame < 0 || f.frame > maxFrame)
                throw std::runtime_error("frame " + std::to_string(f.frame) + " is outside 0 to " +
                                         std::to_string(maxFrame) + " (a day of play at the recording's frame time)");
            // The replayer walks the list forward and takes one entry per frame, so a repeated or
            // earlier number would have its input skipped. Starting lastFrame at -1 lets frame 0
            // come first.
            if (f.frame <= lastFrame) throw std::runtime_error("frames must come in increasing order");
            lastFrame = f.frame;
            r.frames.push_back(std::move(f));
        } catch (const std::exception& e) {
            // Parser errors and the checks above all leave through here, gaining the file name and
            // line number.
            throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    if (!header) throw std::runtime_error(file.string() + ": empty recording");
    return r;
}

InputRecorder::InputRecorder(engine::World& world, const std::filesystem::path& file, const Recording& header)
    : world_(world), out_(file, std::ios::binary | std::ios::trunc) {
    if (!out_) throw std::runtime_error("cannot write the recording " + file.string());
    json h{{"murelInputRecording", 1}, {"frameTime", header.frameTime}, {"width", header.width},
           {"height", header.height},  {"scene", header.scene},         {"seed", header.seed}};
    // This line and each frame's line are flushed as they are written, so a run that ends abruptly
    // still leaves the input recorded up to then.
    out_ << h.dump() << '\n' << std::flush;
    // The observer holds this recorder's address, so the recorder must stay where it is until its
    // destructor removes the observer.
    InputCtrl::SetPostObserver([this](const std::string& key, const engine::Value& value) {
        current_.frame = world_.Time().frameCount;
        current_.posts.push_back({key, value});
    });
}

InputRecorder::~InputRecorder() {
    // The registry lives as long as the World; leave no observer pointing at a dead recorder.
    if (engine::World::CurrentOrNull() == &world_) InputCtrl::SetPostObserver({});
}

void InputRecorder::Pointer(const RecordedPointer& pointer) { pendingPointers_.pointers.push_back(pointer); }

void InputRecorder::EndFrame() {
    int frame = world_.Time().frameCount;
    // Pointer events polled before this frame were dispatched inside it.
    current_.frame = frame;
    current_.pointers = std::move(pendingPointers_.pointers);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the next
    // frame's events are added.
    pendingPointers_.pointers.clear();
    // Frames without input get no line; the gap in the frame numbers is what tells the replayer
    // that nothing happened.
    if (!current_.posts.empty() || !current_.pointers.empty())
        out_ << FrameToJson(current_).dump() << '\n' << std::flush;
    current_ = {};
}

InputReplayer::InputReplayer(engine::World& world, Recording recording)
    : world_(world), recording_(std::move(recording)) {
    // Created in the scene that is kept across loads, so the control survives when the replayed
    // game changes scene.
    auto* go = engine::GameObject::Create("Replay Input", world_.DontDestroyOnLoadScene());
    control_ = go->AddComponent<ReplayInput>();
}

void InputReplayer::BeforeFrame() {
    // The counter still shows the previous frame here, while the recorder read it after the step.
    // Input recorded for frame 120 is therefore sent while the counter reads 119.
    const int coming = world_.Time().frameCount + 1;
    while (next_ < recording_.frames.size() && recording_.frames[next_].frame < coming) ++next_;
    // Entries for frames already passed were skipped above, not sent late. If the next entry lies
    // further ahead, it stays in place for a later call.
    if (next_ >= recording_.frames.size() || recording_.frames[next_].frame != coming) return;
    // The posts are moved out of the entry below, so a recording can be played only once by this
    // replayer.
    RecordedFrame& f = recording_.frames[next_++];
    if (control_) control_->Queue(std::move(f.posts));
    for (const auto& p : f.pointers) SendPointer(p);
}

// Turns true once the last entry has been handed over, which is before the frame that uses it has
// been stepped.
bool InputReplayer::Done() const { return next_ >= recording_.frames.size(); }

// Mixes in scene names, then each visited object's name, active flag, position and rotation. The
// order of scenes and objects affects the result, and floats count by their exact bits, so even
// 0.0 and -0.0 give different hashes.
std::uint64_t GameStateHash(const engine::World& world) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    for (engine::Scene* scene : world.LoadedScenes()) mix(scene->Name().data(), scene->Name().size());
    world.ForEachGameObject(
        [&](engine::GameObject& go) {
            mix(go.Name().data(), go.Name().size());
            bool active = go.activeSelf();
            mix(&active, sizeof active);
            engine::Vector3 p = go.transform()->Position();
            engine::Quaternion q = go.transform()->Rotation();
            // Copied into a plain array so that exactly these seven floats, 28 bytes, are hashed,
            // whatever the layout of the vector types.
            float pose[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
            mix(pose, sizeof pose);
        },
        true);
    return h;
}

}  // namespace murel
