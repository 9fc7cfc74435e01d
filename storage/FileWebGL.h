#pragma once
// FileWebGL: the file operations game code uses, run on the virtual file store. Each operation
// tests its path arguments (absent: ArgumentNullError naming "path"; empty: ArgumentError "path")
// where noted, then forwards to InnerCore; every other failure is the core's or the stream's.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Stream.h"
#include "storage/IOTypes.h"

class InnerStream;

class FileWebGL {
public:
    FileWebGL() = delete;

    // True when the entry exists and has content.
    static bool Exists(const NullablePath& path);
    static void Delete(const NullablePath& path);
    static std::string ReadAllText(const NullablePath& path);
    static std::vector<std::uint8_t> ReadAllBytes(const NullablePath& path);
    static void WriteAllText(const NullablePath& path, std::string_view text);
    static void WriteAllBytes(const NullablePath& path, std::span<const std::uint8_t> data);
    // A UTF-8 writer over Open(path, Append, Write).
    static std::shared_ptr<engine::StreamWriter> AppendText(const NullablePath& path);
    // Reads, then writes the old text with `content` after it; the file must exist.
    static void AppendAllText(const NullablePath& path, std::string_view content);
    // A UTF-8 writer over OpenWrite(path).
    static std::shared_ptr<engine::StreamWriter> CreateText(const NullablePath& path);
    // A UTF-8 reader (byte order marks recognised) over Open(path, Open, Read).
    static std::shared_ptr<engine::StreamReader> OpenText(const NullablePath& path);

    static std::shared_ptr<InnerStream> Open(const NullablePath& path, FileMode mode);
    static std::shared_ptr<InnerStream> Open(const NullablePath& path, FileMode mode, FileAccess access);
    static std::shared_ptr<InnerStream> Open(const NullablePath& path, FileMode mode, FileAccess access,
                                             FileShare share);
    static std::shared_ptr<InnerStream> OpenRead(const NullablePath& path);
    // Creates the entry, then Open(path, OpenOrCreate, Write).
    static std::shared_ptr<InnerStream> OpenWrite(const NullablePath& path);

    static void Move(const NullablePath& pathSource, const NullablePath& pathTarget);
    static void Copy(const NullablePath& pathSource, const NullablePath& pathTarget, bool overwrite = false);
    // With a backup name: moves the destination there first. Then copies the source over the
    // destination; the source stays.
    static void Replace(const NullablePath& sourceFileName, const NullablePath& destinationFileName,
                        const NullablePath& destinationBackupFileName, bool ignoreMetadataErrors = false);
};
