#pragma once
// The stream over one virtual file: the whole content in memory. The store sees nothing of its
// writes until the first Close, which writes a writable stream's content back through
// FileWebGL::WriteAllBytes (entry, tree record, content record and flush in one commit).
// Every open stream is listed in InnerCore::InnerStreams(); the core closes those left open when
// the application quits. Closes of all streams are serialised by one lock, so a stream closed from
// two threads writes back once; other operations are for one thread at a time.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Stream.h"

class InnerStream : public engine::Stream, public std::enable_shared_from_this<InnerStream> {
public:
    // Made only by InnerCore::Open; the new stream registers itself in InnerCore::InnerStreams().
    static std::shared_ptr<InnerStream> Create(std::string path, bool canRead, bool canWrite,
                                               std::vector<std::uint8_t> content, std::int64_t position);

    bool CanRead() const override { return !disposed && canRead; }
    bool CanSeek() const override { return !disposed; }
    bool CanWrite() const override { return !disposed && canWrite; }
    // "流已关闭" once closed.
    std::int64_t Length() const override;
    std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;
    // Does nothing but check the stream is open: only Close writes back.
    void Flush() override;
    std::int64_t Seek(std::int64_t offset, engine::SeekOrigin origin) override;
    // No access test: a read-only stream may change its length, which is never written back.
    void SetLength(std::int64_t length) override;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> bytes) override;
    using engine::Stream::Write;

    bool Disposed() const { return disposed; }
    const std::string& Path() const { return path; }

protected:
    // The close: write-back of a writable stream, then release. A failed write-back still closes
    // the stream and raises "保存" + path + " 失败" with the failure as its cause.
    void Dispose(bool disposing) override;

private:
    InnerStream(std::string path, bool canRead, bool canWrite, std::vector<std::uint8_t> content,
                std::int64_t position);
    void ThrowIfClosed() const;
    static std::mutex& SyncRoot();

    const std::string path;
    std::unique_ptr<engine::MemoryStream> stream;
    bool disposed = false;
    bool canRead;
    bool canWrite;
};
