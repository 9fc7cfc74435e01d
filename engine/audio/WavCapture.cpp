/*
 * Streams rendered sound into a WAVE file and reads such files back for measuring. The constructor
 * writes a header whose two sizes are zero, Write appends samples behind it, and Mark only
 * remembers frame positions in memory. Close then appends the markers as cue and label chunks and
 * goes back to fill in the sizes, so a file is complete only after it. ReadCapturedAudio walks the
 * chunks, accepts 16-bit PCM as well as float, and joins cues to labels by id.
 */
#include "engine/audio/WavCapture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

// Writes the low byte first whatever the machine's own byte order, as RIFF requires.
void Put32(std::ostream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
}
void Put16(std::ostream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
std::uint32_t Get32(const unsigned char* p) {
    // The top byte is widened to unsigned first, because shifting a value of 128 or more by 24
    // would overflow a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Comes to 44 and must match what the constructor writes, since Close finds the data size field at
// 44 - 4 = 40.
constexpr std::uint32_t HeaderBytes = 12 + 8 + 16 + 8;  // RIFF/WAVE, fmt chunk, data chunk header

}  // namespace

WavCapture::WavCapture(const std::filesystem::path& file) : file_(file) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) throw std::runtime_error("cannot write the sound file " + file.string());
    out_.write("RIFF", 4);
    Put32(out_, 0);  // filled in by Close
    out_.write("WAVEfmt ", 8);
    Put32(out_, 16);
    Put16(out_, 3);  // IEEE float
    Put16(out_, Channels);
    Put32(out_, Rate);
    // Bytes per second, 48000 * 2 * 4 = 384000; the next field is the size of one frame, 8 bytes.
    Put32(out_, Rate * Channels * 4);
    Put16(out_, Channels * 4);
    Put16(out_, 32);
    out_.write("data", 4);
    Put32(out_, 0);
}

// An exception leaving a destructor would end the program, so a failed finish is silent here. Call
// Close directly to learn of it.
WavCapture::~WavCapture() {
    try {
        Close();
    } catch (...) {
    }
}

void WavCapture::Write(const float* interleaved, int frames) {
    if (closed_ || frames <= 0) return;
    // The file is little-endian, as every machine the game runs on.
    out_.write(reinterpret_cast<const char*>(interleaved), static_cast<std::streamsize>(frames) * Channels * 4);
    frames_ += frames;
}

void WavCapture::Mark(const std::string& label) {
    if (closed_) return;
    // A scene that replaces another before any sound was rendered takes its place.
    if (!markers_.empty() && markers_.back().frame == frames_)
        markers_.back().label = label;
    else
        markers_.push_back({frames_, label});
}

void WavCapture::Close() {
    if (closed_) return;
    // Set before any writing, so after a failure the destructor's second Close does nothing
    // instead of appending the chunks again.
    closed_ = true;
    // Always a multiple of 8, so the data chunk needs no padding byte before the next chunk.
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(frames_) * Channels * 4;
    // Cue points: id, position, "data", chunk start, block start, sample offset.
    if (!markers_.empty()) {
        out_.write("cue ", 4);
        // The count takes 4 bytes and each cue point 24, so two markers give 52.
        Put32(out_, static_cast<std::uint32_t>(4 + markers_.size() * 24));
        Put32(out_, static_cast<std::uint32_t>(markers_.size()));
        for (std::size_t i = 0; i < markers_.size(); ++i) {
            Put32(out_, static_cast<std::uint32_t>(i + 1));
            Put32(out_, static_cast<std::uint32_t>(markers_[i].frame));
            out_.write("data", 4);
            Put32(out_, 0);
            Put32(out_, 0);
            Put32(out_, static_cast<std::uint32_t>(markers_[i].frame));
        }
        // The list size precedes its entries, so it is added up first and must match the loop
        // below byte for byte. The label "Menu" takes 5 bytes with its terminator, making 8 + 4 +
        // 5 + 1 of padding = 18, and the list 22.
        std::uint32_t listBytes = 4;
        for (const Marker& m : markers_) {
            std::uint32_t text = static_cast<std::uint32_t>(m.label.size() + 1);
            listBytes += 8 + 4 + text + (text & 1);
        }
        out_.write("LIST", 4);
        Put32(out_, listBytes);
        out_.write("adtl", 4);
        for (std::size_t i = 0; i < markers_.size(); ++i) {
            const std::string& label = markers_[i].label;
            std::uint32_t text = static_cast<std::uint32_t>(label.size() + 1);
            out_.write("labl", 4);
            Put32(out_, 4 + text);
            Put32(out_, static_cast<std::uint32_t>(i + 1));
            out_.write(label.c_str(), text);
            // Chunks start on even offsets. The padding byte is left out of the label's own size
            // but counted in the list's.
            if ((4 + text) & 1) out_.put('\0');
        }
    }
    // Taken while the stream is still at the end, before the seeks move it. The RIFF size leaves
    // out its own 8-byte header, and sizes too large for 32 bits are capped instead of wrapping.
    const std::uint64_t fileBytes = static_cast<std::uint64_t>(out_.tellp());
    out_.seekp(4);
    Put32(out_, static_cast<std::uint32_t>(std::min<std::uint64_t>(fileBytes - 8, 0xFFFFFFFFu)));
    out_.seekp(HeaderBytes - 4);
    Put32(out_, static_cast<std::uint32_t>(std::min<std::uint64_t>(dataBytes, 0xFFFFFFFFu)));
    out_.close();
    // Stream errors stick, so this one check after closing also reports a write that failed
    // earlier, such as on a full disk.
    if (!out_) throw std::runtime_error("could not finish the sound file " + file_.string());
}

CapturedAudio ReadCapturedAudio(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    auto fail = [&](const std::string& why) {
        return std::runtime_error(file.string() + " is not a WAVE file: " + why);
    };
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) || std::memcmp(head + 8, "WAVE", 4))
        throw fail("no RIFF/WAVE header");
    CapturedAudio audio;
    int format = 0, bits = 0;
    bool haveData = false;
    std::vector<std::pair<std::uint32_t, std::int64_t>> cues;  // id, frame
    std::vector<std::pair<std::uint32_t, std::string>> labels;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const std::uint32_t size = Get32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            // Without the format the sample width would be 0, and the division below would fail.
            if (!format) throw fail("the data comes before the format");
            const int width = bits / 8;
            std::vector<unsigned char> raw(size);
            in.read(reinterpret_cast<char*>(raw.data()), size);
            raw.resize(static_cast<std::size_t>(in.gcount()));  // a cut-off file: keep what is there
            const std::size_t count = raw.size() / static_cast<std::size_t>(width);
            // Drops a trailing partial frame, so the samples always hold whole frames: 7 stereo
            // values become 6.
            audio.samples.resize(count - count % static_cast<std::size_t>(audio.channels));
            for (std::size_t i = 0; i < audio.samples.size(); ++i) {
                const unsigned char* s = raw.data() + i * static_cast<std::size_t>(width);
                if (format == 3) {
                    std::uint32_t u = Get32(s);
                    std::memcpy(&audio.samples[i], &u, 4);
                } else {
                    // Dividing by 32768 maps the lowest value, -32768, to exactly -1, and 16384 to
                    // 0.5.
                    audio.samples[i] = static_cast<std::int16_t>(Get16(s)) / 32768.0f;
                }
            }
            haveData = true;
            if (size & 1) in.ignore(1);
            continue;
        }
        std::vector<unsigned char> body(size);
        // A chunk cut off here ends the reading but keeps what was already found; the checks after
        // the loop decide whether that is enough.
        if (!in.read(reinterpret_cast<char*>(body.data()), size)) break;
        if (size & 1) in.ignore(1);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) throw fail("short format chunk");
            format = Get16(body.data());
            audio.channels = Get16(body.data() + 2);
            audio.rate = static_cast<int>(Get32(body.data() + 4));
            bits = Get16(body.data() + 14);
            // The extensible format tag keeps the real sample format in the first two bytes of its
            // subformat, at offset 24.
            if (format == 0xFFFE && size >= 26) format = Get16(body.data() + 24);
            if (!((format == 3 && bits == 32) || (format == 1 && bits == 16)))
                throw fail("only 32-bit float and 16-bit PCM samples are read");
            if (audio.channels < 1 || audio.channels > 8 || audio.rate <= 0) throw fail("bad channel count or rate");
        } else if (std::memcmp(chunk, "cue ", 4) == 0 && size >= 4) {
            // Trusts the stated count only as far as the chunk has room: 52 bytes hold at most (52
            // - 4) / 24 = 2 points.
            const std::uint32_t n = std::min<std::uint32_t>(Get32(body.data()), (size - 4) / 24);
            for (std::uint32_t i = 0; i < n; ++i) {
                const unsigned char* c = body.data() + 4 + i * 24;
                cues.emplace_back(Get32(c), Get32(c + 20));
            }
        } else if (std::memcmp(chunk, "LIST", 4) == 0 && size >= 4 && std::memcmp(body.data(), "adtl", 4) == 0) {
            std::size_t pos = 4;
            while (pos + 8 <= size) {
                const std::uint32_t sub = Get32(body.data() + pos + 4);
                if (pos + 8 + sub > size) break;
                if (std::memcmp(body.data() + pos, "labl", 4) == 0 && sub >= 4) {
                    const char* text = reinterpret_cast<const char*>(body.data() + pos + 12);
                    // The text length excludes the 4-byte id, and strnlen stays within the entry
                    // even if the terminator is missing.
                    labels.emplace_back(Get32(body.data() + pos + 8), std::string(text, strnlen(text, sub - 4)));
                }
                pos += 8 + sub + (sub & 1);
            }
        }
    }
    if (!format) throw fail("no format chunk");
    if (!haveData) throw fail("no data chunk");
    for (const auto& [id, frame] : cues) {
        std::string label;
        for (const auto& [lid, text] : labels)
            if (lid == id) label = text;
        audio.markers.push_back({frame, label});
    }
    // Cues may be stored in any order. Markers on the same frame have no guaranteed order among
    // themselves.
    std::sort(audio.markers.begin(), audio.markers.end(),
              [](const CapturedAudio::Marker& a, const CapturedAudio::Marker& b) { return a.frame < b.frame; });
    return audio;
}

}  // namespace engine
