/*
 * Passes stream operations on to a private in-memory stream, after checking that this one is still
 * open and, for Read and Write, that the access flags allow it. Create fills that buffer and lists
 * the stream. Dispose takes it off the list, writes it back, frees the buffer and sets the flag
 * that makes later operations throw.
 */
#include "storage/InnerStream.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "storage/FileWebGL.h"
#include "storage/InnerCore.h"

// The mutex is not recursive, so nothing that runs under it may close another stream on the same
// thread.
std::mutex& InnerStream::SyncRoot() {
    static std::mutex lock;
    return lock;
}

InnerStream::InnerStream(std::string path, bool canRead, bool canWrite, std::vector<std::uint8_t> content,
                         std::int64_t position)
    : path(std::move(path)),
      stream(std::make_unique<engine::MemoryStream>(content.size())),
      canRead(canRead),
      canWrite(canWrite) {
    stream->Write(content);
    // Filling the buffer moves the position, so the caller's starting position must be set
    // afterwards.
    stream->SetPosition(position);
}

std::shared_ptr<InnerStream> InnerStream::Create(std::string path, bool canRead, bool canWrite,
                                                 std::vector<std::uint8_t> content, std::int64_t position) {
    // The constructor is private, which rules out make_shared. The shared_ptr must own the stream
    // before Dispose can call shared_from_this.
    std::shared_ptr<InnerStream> s(new InnerStream(std::move(path), canRead, canWrite, std::move(content), position));
    InnerCore::InnerStreams().push_back(s);
    return s;
}

void InnerStream::ThrowIfClosed() const {
    if (disposed) throw engine::Error("流已关闭");
}

std::int64_t InnerStream::Length() const {
    // Once closed the content is gone, so there is no length to give.
    ThrowIfClosed();
    return stream->Length();
}

std::int64_t InnerStream::Position() const {
    ThrowIfClosed();
    return stream->Position();
}

void InnerStream::SetPosition(std::int64_t position) {
    ThrowIfClosed();
    stream->SetPosition(position);
}

void InnerStream::Flush() { ThrowIfClosed(); }

std::int64_t InnerStream::Seek(std::int64_t offset, engine::SeekOrigin origin) {
    ThrowIfClosed();
    if (!CanSeek()) throw engine::Error("流不支持查找");
    return stream->Seek(offset, origin);
}

void InnerStream::SetLength(std::int64_t length) {
    ThrowIfClosed();
    stream->SetLength(length);
}

std::size_t InnerStream::Read(std::span<std::uint8_t> buffer) {
    ThrowIfClosed();
    if (!CanRead()) throw engine::Error("流不可读");
    return stream->Read(buffer);
}

void InnerStream::Write(std::span<const std::uint8_t> bytes) {
    ThrowIfClosed();
    if (!CanWrite()) throw engine::Error("流不可写");
    stream->Write(bytes);
}

void InnerStream::Dispose(bool disposing) {
    std::lock_guard guard(SyncRoot());
    if (disposed) return;
    // Keeps this stream alive while it leaves the list that may hold its last reference.
    auto self = shared_from_this();
    // Holds the error until the buffer is freed and the flag set, so a failed save is not retried
    // by a second close.
    std::exception_ptr failure;
    try {
        auto& open = InnerCore::InnerStreams();
        open.erase(std::remove(open.begin(), open.end(), self), open.end());
        // The bytes must be taken before the buffer is closed.
        if (canWrite) FileWebGL::WriteAllBytes(path, stream->Bytes());
        stream->Close();
        engine::Stream::Dispose(disposing);
    } catch (...) {
        failure = std::current_exception();
    }
    stream.reset();
    disposed = true;
    if (failure) throw engine::Error("保存" + path + " 失败", failure);
}
