/*
 * Provides a growable byte stream in memory, a text writer that buffers, and a reader that turns a
 * whole stream into UTF-8 text. The memory stream has one position, shared by reading, writing and
 * seeking, which may lie past the end but not beyond MaxLength. The writer hands its buffered text
 * to the stream on Flush, Close or destruction. The reader drains its stream at the first request,
 * picks the encoding from the leading bytes, and then serves lines or the rest from memory.
 */
#include "engine/core/Stream.h"

#include <fmt/format.h>
#include <utf8.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/Errors.h"

namespace engine {

// A short read does not end the loop, only a read of 0 does, so a stream must return 0 only at its
// end.
std::vector<std::uint8_t> Stream::ReadToEnd() {
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[4096];
    while (std::size_t n = Read(chunk)) out.insert(out.end(), chunk, chunk + n);
    return out;
}

void MemoryStream::SetPosition(std::int64_t position) {
    if (position < 0 || position > MaxLength) throw ArgumentOutOfRangeError("value", position);
    position_ = position;
}

// The position changes only after every check has passed, so a failed seek leaves it alone. With
// 10 bytes, End and -3 give 7, while End and -11 give -1 and throw.
std::int64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
    std::int64_t base;
    switch (origin) {
        case SeekOrigin::Begin: base = 0; break;
        case SeekOrigin::Current: base = position_; break;
        case SeekOrigin::End: base = Length(); break;
        default: throw ArgumentError("Invalid seek origin.", "origin");
    }
    std::int64_t target;
    // The base is not negative, so an overflow can only mean a target that is too large.
    if (__builtin_add_overflow(base, offset, &target) || target > MaxLength)
        throw ArgumentOutOfRangeError("offset", offset, "The stream cannot be longer than 2147483647 bytes.");
    if (target < 0) throw IOError("An attempt was made to move the position before the beginning of the stream.");
    position_ = target;
    return position_;
}

// Also shrinks, for SetLength. Running out of memory is reported as an IOError, like the stream's
// other write failures.
void MemoryStream::Grow(std::size_t length) {
    try {
        bytes_.resize(length);
    } catch (const std::bad_alloc&) {
        throw IOError(fmt::format("There is not enough memory to grow the stream to {} bytes.", length));
    }
}

void MemoryStream::SetLength(std::int64_t length) {
    if (length < 0 || length > MaxLength) throw ArgumentOutOfRangeError("value", length);
    Grow(static_cast<std::size_t>(length));
    // Cutting 10 bytes to 5 with the position at 8 moves it to 5; growing leaves it where it is.
    position_ = std::min(position_, length);
}

std::size_t MemoryStream::Read(std::span<std::uint8_t> buffer) {
    // Must come before the subtraction: with the position past the end, the negative difference
    // would become a huge unsigned count.
    if (position_ >= Length()) return 0;
    std::size_t n = std::min(buffer.size(), static_cast<std::size_t>(Length() - position_));
    std::memcpy(buffer.data(), bytes_.data() + position_, n);
    position_ += static_cast<std::int64_t>(n);
    return n;
}

// Overwrites in place and grows only for what runs over: 5 bytes written at position 8 of 10
// replace two and extend the stream to 13. The position moves last, so it stays put if growing
// fails.
void MemoryStream::Write(std::span<const std::uint8_t> bytes) {
    // The position is at most MaxLength, so the sum cannot overflow.
    std::uint64_t end = static_cast<std::uint64_t>(position_) + bytes.size();
    if (end > static_cast<std::uint64_t>(MaxLength)) throw IOError("Stream was too long.");
    if (end > bytes_.size()) Grow(static_cast<std::size_t>(end));  // a gap after a seek past the end reads as zeros
    // An empty span may hold a null pointer, which memcpy does not accept even for zero bytes.
    if (!bytes.empty()) std::memcpy(bytes_.data() + position_, bytes.data(), bytes.size());
    position_ = static_cast<std::int64_t>(end);
}

// Passes on leftover text but does not call the stream's Close.
StreamWriter::~StreamWriter() {
    if (closed_ || buffer_.empty()) return;
    try {
        Flush();
    } catch (...) {
        // A destructor cannot report; Flush or Close report the same failure when called.
    }
}

void StreamWriter::Flush() {
    if (!buffer_.empty()) {
        stream_->Write(std::string_view(buffer_));
        // Cleared only after the write returns, so a failed write keeps the text.
        buffer_.clear();
    }
    stream_->Flush();
}

void StreamWriter::Close() {
    if (closed_) return;
    try {
        if (!buffer_.empty()) stream_->Write(std::string_view(buffer_));
    } catch (...) {
        // Dropping the text and marking the writer closed keeps the destructor from writing to a
        // closed stream; the caller still gets the write's exception.
        buffer_.clear();
        closed_ = true;
        stream_->Close();
        throw;
    }
    buffer_.clear();
    // Set before closing the stream, so that if this throws, a second Close does nothing.
    closed_ = true;
    stream_->Close();
}

// Decoding waits until all the bytes are in, since a character may be split between two chunks.
void StreamReader::Load() {
    if (loaded_) return;
    loaded_ = true;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> chunk(bufferSize_);
    while (std::size_t n = stream_->Read(chunk)) bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);

    auto starts = [&](std::initializer_list<std::uint8_t> mark) {
        return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
    };
    // A UTF-16 byte order mark gives the byte order: FE FF 00 41 is big-endian and reads as
    // 0x0041, "A".
    if (starts({0xFE, 0xFF}) || starts({0xFF, 0xFE})) {
        bool big = bytes[0] == 0xFE;
        std::u16string units;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(
                static_cast<char16_t>(big ? (bytes[i] << 8) | bytes[i + 1] : bytes[i] | (bytes[i + 1] << 8)));
        // An odd byte at the end is half a unit and becomes one U+FFFD.
        if (bytes.size() % 2 == 1) units.push_back(0xFFFD);
        // Unpaired surrogates become U+FFFD rather than failing the whole read.
        std::u16string clean;
        for (std::size_t i = 0; i < units.size(); ++i) {
            char16_t u = units[i];
            // A high surrogate followed by a low one is copied as a pair, and the index skips the
            // second half. D83D DE00 stays whole, while D83D 0041 becomes FFFD 0041.
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                units[i + 1] <= 0xDFFF) {
                clean.push_back(u);
                clean.push_back(units[++i]);
            } else if (u >= 0xD800 && u <= 0xDFFF) {
                clean.push_back(0xFFFD);
            } else {
                clean.push_back(u);
            }
        }
        text_ = utf8::utf16to8(clean);
        return;
    }
    // Without a UTF-16 mark the bytes are taken as UTF-8: its own mark is dropped and invalid
    // sequences are replaced.
    std::size_t skip = starts({0xEF, 0xBB, 0xBF}) ? 3 : 0;
    std::string raw(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
    text_ = utf8::replace_invalid(raw);
}

// Continues after any lines already read; a second call returns an empty string.
std::string StreamReader::ReadToEnd() {
    Load();
    std::string rest = text_.substr(next_);
    next_ = text_.size();
    return rest;
}

// Ends a line at "\n", "\r" or "\r\n". "a\r\n\nb" gives "a", an empty line and "b", then nullopt;
// a final line break adds no empty line.
std::optional<std::string> StreamReader::ReadLine() {
    Load();
    if (next_ >= text_.size()) return std::nullopt;
    std::size_t end = text_.find_first_of("\r\n", next_);
    if (end == std::string::npos) {
        std::string line = text_.substr(next_);
        next_ = text_.size();
        return line;
    }
    std::string line = text_.substr(next_, end - next_);
    next_ = end + 1;
    if (text_[end] == '\r' && next_ < text_.size() && text_[next_] == '\n') ++next_;
    return line;
}

// Even this question reads the whole stream the first time.
bool StreamReader::EndOfStream() {
    Load();
    return next_ >= text_.size();
}

// Text already loaded can still be read afterwards.
void StreamReader::Close() { stream_->Close(); }

}  // namespace engine
