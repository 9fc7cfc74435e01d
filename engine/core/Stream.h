#pragma once
// Byte streams and UTF-8 text over them: the abstract Stream, a growable in-memory MemoryStream,
// and StreamReader / StreamWriter.
//
// Rules for callers:
//  - Close() ends a stream (it runs Dispose(true)); destroying a stream object does not close it.
//  - Positions and lengths are in bytes; seeking past the end is allowed, and a write there fills
//    the gap with zero bytes.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SeekOrigin { Begin = 0, Current = 1, End = 2 };

class Stream {
public:
    virtual ~Stream() = default;
    virtual bool CanRead() const = 0;
    virtual bool CanSeek() const = 0;
    virtual bool CanWrite() const = 0;
    virtual std::int64_t Length() const = 0;
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t position) = 0;
    virtual void Flush() = 0;
    // Returns the new position.
    virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;
    virtual void SetLength(std::int64_t length) = 0;
    // Copies up to buffer.size() bytes from the position; returns how many (0 at the end).
    virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;

    void Write(std::string_view bytes) {
        Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    // Every byte from the position to the end.
    std::vector<std::uint8_t> ReadToEnd();
    void Close() { Dispose(true); }

protected:
    virtual void Dispose(bool disposing) {}
};

// A growable byte buffer with a position. It holds at most MaxLength bytes: positions and lengths
// beyond are refused (ArgumentOutOfRangeError), a write that would pass it fails with IOError, as
// does running out of memory while growing.
class MemoryStream : public Stream {
public:
    static constexpr std::int64_t MaxLength = 2147483647;

    MemoryStream() = default;
    explicit MemoryStream(std::size_t capacity) { bytes_.reserve(capacity); }
    bool CanRead() const override { return true; }
    bool CanSeek() const override { return true; }
    bool CanWrite() const override { return true; }
    std::int64_t Length() const override { return static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t Position() const override { return position_; }
    void SetPosition(std::int64_t position) override;
    void Flush() override {}
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    void SetLength(std::int64_t length) override;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> bytes) override;
    using Stream::Write;

    // The whole content, wherever the position stands.
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    void Grow(std::size_t length);
    std::vector<std::uint8_t> bytes_;
    std::int64_t position_ = 0;
};

// Writes UTF-8 text (no byte order mark) to a stream. Text is buffered until Flush or Close;
// destroying the writer flushes what it holds into the stream but leaves the stream open.
class StreamWriter {
public:
    explicit StreamWriter(std::shared_ptr<Stream> stream) : stream_(std::move(stream)) {}
    ~StreamWriter();
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

    void Write(std::string_view text) { buffer_ += text; }
    void WriteLine(std::string_view text = {}) {
        buffer_ += text;
        buffer_ += '\n';
    }
    void Flush();
    // Flushes, then closes the stream.
    void Close();
    Stream& BaseStream() { return *stream_; }

private:
    std::shared_ptr<Stream> stream_;
    std::string buffer_;
    bool closed_ = false;
};

// Reads text from a stream as UTF-8, recognising a byte order mark (UTF-8, UTF-16 LE/BE) at the
// start; text in UTF-16 is handed out as UTF-8. Invalid sequences read as U+FFFD.
class StreamReader {
public:
    explicit StreamReader(std::shared_ptr<Stream> stream, std::size_t bufferSize = 1024)
        : stream_(std::move(stream)), bufferSize_(bufferSize == 0 ? 1024 : bufferSize) {}
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    std::string ReadToEnd();
    // The next line without its terminator ("\n", "\r\n" or "\r"); nullopt at the end.
    std::optional<std::string> ReadLine();
    bool EndOfStream();
    void Close();
    Stream& BaseStream() { return *stream_; }

private:
    void Load();
    std::shared_ptr<Stream> stream_;
    std::size_t bufferSize_;
    bool loaded_ = false;
    std::string text_;
    std::size_t next_ = 0;
};

}  // namespace engine
