#include "engine/core/Stream.h"

#include <utf8.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Errors.h"

namespace engine {

std::vector<std::uint8_t> Stream::ReadToEnd() {
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[4096];
    while (std::size_t n = Read(chunk)) out.insert(out.end(), chunk, chunk + n);
    return out;
}

void MemoryStream::SetPosition(std::int64_t position) {
    if (position < 0) throw ArgumentOutOfRangeError("value", position);
    position_ = position;
}

std::int64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
    std::int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? position_ : Length();
    std::int64_t target = base + offset;
    if (target < 0) throw IOError("An attempt was made to move the position before the beginning of the stream.");
    position_ = target;
    return position_;
}

void MemoryStream::SetLength(std::int64_t length) {
    if (length < 0) throw ArgumentOutOfRangeError("value", length);
    bytes_.resize(static_cast<std::size_t>(length));
    position_ = std::min(position_, length);
}

std::size_t MemoryStream::Read(std::span<std::uint8_t> buffer) {
    if (position_ >= Length()) return 0;
    std::size_t n = std::min(buffer.size(), static_cast<std::size_t>(Length() - position_));
    std::memcpy(buffer.data(), bytes_.data() + position_, n);
    position_ += static_cast<std::int64_t>(n);
    return n;
}

void MemoryStream::Write(std::span<const std::uint8_t> bytes) {
    std::size_t end = static_cast<std::size_t>(position_) + bytes.size();
    if (end > bytes_.size()) bytes_.resize(end);  // a gap after a seek past the end reads as zeros
    if (!bytes.empty()) std::memcpy(bytes_.data() + position_, bytes.data(), bytes.size());
    position_ = static_cast<std::int64_t>(end);
}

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
        buffer_.clear();
    }
    stream_->Flush();
}

void StreamWriter::Close() {
    if (closed_) return;
    try {
        if (!buffer_.empty()) stream_->Write(std::string_view(buffer_));
    } catch (...) {
        buffer_.clear();
        closed_ = true;
        stream_->Close();
        throw;
    }
    buffer_.clear();
    closed_ = true;
    stream_->Close();
}

void StreamReader::Load() {
    if (loaded_) return;
    loaded_ = true;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> chunk(bufferSize_);
    while (std::size_t n = stream_->Read(chunk)) bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);

    auto starts = [&](std::initializer_list<std::uint8_t> mark) {
        return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
    };
    if (starts({0xFE, 0xFF}) || starts({0xFF, 0xFE})) {
        bool big = bytes[0] == 0xFE;
        std::u16string units;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(big ? (bytes[i] << 8) | bytes[i + 1] : bytes[i] | (bytes[i + 1] << 8)));
        if (bytes.size() % 2 == 1) units.push_back(0xFFFD);
        // Unpaired surrogates become U+FFFD rather than failing the whole read.
        std::u16string clean;
        for (std::size_t i = 0; i < units.size(); ++i) {
            char16_t u = units[i];
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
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
    std::size_t skip = starts({0xEF, 0xBB, 0xBF}) ? 3 : 0;
    std::string raw(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
    text_ = utf8::replace_invalid(raw);
}

std::string StreamReader::ReadToEnd() {
    Load();
    std::string rest = text_.substr(next_);
    next_ = text_.size();
    return rest;
}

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

bool StreamReader::EndOfStream() {
    Load();
    return next_ >= text_.size();
}

void StreamReader::Close() { stream_->Close(); }

}  // namespace engine
