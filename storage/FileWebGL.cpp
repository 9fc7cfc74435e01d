/*
 * Offers file operations that test their paths for null and emptiness and then pass them to
 * InnerCore. Whole-file reads and writes go there directly, while all stream openers funnel into
 * the Open overload with four arguments, the shorter ones filling in access and sharing. The text
 * readers and writers wrap the streams opened this way.
 */
#include "storage/FileWebGL.h"

#include "storage/InnerCore.h"
#include "storage/InnerStream.h"

namespace {
// Callers dereference the path straight after this, so it has to come first in each of them. Null
// is tested before emptiness, which has meaning only for a path that is present.
void CheckBoth(const NullablePath& path) {
    InnerCore::CheckNotNull(path);
    InnerCore::CheckNotEmpty(path);
}
// Both paths are tested for null before either is tested for emptiness.
void CheckBoth(const NullablePath& a, const NullablePath& b) {
    InnerCore::CheckNotNull(a, b);
    InnerCore::CheckNotEmpty(a, b);
}
}  // namespace

bool FileWebGL::Exists(const NullablePath& path) {
    CheckBoth(path);
    return InnerCore::IsFileExist(*path);
}

void FileWebGL::Delete(const NullablePath& path) {
    CheckBoth(path);
    InnerCore::RmFile(*path);
}

std::string FileWebGL::ReadAllText(const NullablePath& path) {
    CheckBoth(path);
    return InnerCore::ReadAllText(*path);
}

std::vector<std::uint8_t> FileWebGL::ReadAllBytes(const NullablePath& path) {
    CheckBoth(path);
    return InnerCore::ReadAllBytes(*path);
}

void FileWebGL::WriteAllText(const NullablePath& path, std::string_view text) {
    CheckBoth(path);
    InnerCore::WriteAllText(*path, text);
}

void FileWebGL::WriteAllBytes(const NullablePath& path, std::span<const std::uint8_t> data) {
    CheckBoth(path);
    InnerCore::WriteAllBytes(*path, data);
}

std::shared_ptr<engine::StreamWriter> FileWebGL::AppendText(const NullablePath& path) {
    CheckBoth(path);
    // Append mode lets the writer add to the file through a stream, without loading the present
    // content as AppendAllText does.
    return std::make_shared<engine::StreamWriter>(Open(path, FileMode::Append, FileAccess::Write));
}

void FileWebGL::AppendAllText(const NullablePath& path, std::string_view content) {
    // The whole file is read, extended in memory and written back, so each call costs in
    // proportion to the file's full size. The read comes first, so if it throws, nothing is
    // written.
    std::string text = ReadAllText(path);
    text += content;
    WriteAllText(path, text);
}

std::shared_ptr<engine::StreamWriter> FileWebGL::CreateText(const NullablePath& path) {
    // The path is tested inside OpenWrite, before anything is created.
    return std::make_shared<engine::StreamWriter>(OpenWrite(path));
}

std::shared_ptr<engine::StreamReader> FileWebGL::OpenText(const NullablePath& path) {
    return std::make_shared<engine::StreamReader>(Open(path, FileMode::Open, FileAccess::Read));
}

std::shared_ptr<InnerStream> FileWebGL::Open(const NullablePath& path, FileMode mode) {
    // Callers that name no access get both reading and writing.
    return Open(path, mode, FileAccess::ReadWrite);
}

std::shared_ptr<InnerStream> FileWebGL::Open(const NullablePath& path, FileMode mode, FileAccess access) {
    // Callers that name no sharing mode ask for none.
    return Open(path, mode, access, FileShare::None);
}

std::shared_ptr<InnerStream> FileWebGL::Open(const NullablePath& path, FileMode mode, FileAccess access,
                                             FileShare share) {
    // Every other Open overload ends up here, so this one test covers them and OpenRead.
    CheckBoth(path);
    return InnerCore::Open(*path, mode, access, share);
}

std::shared_ptr<InnerStream> FileWebGL::OpenRead(const NullablePath& path) {
    return Open(path, FileMode::Open, FileAccess::Read);
}

std::shared_ptr<InnerStream> FileWebGL::OpenWrite(const NullablePath& path) {
    // The test is needed here although Open repeats it, because CreateFile dereferences the path
    // before Open is reached.
    CheckBoth(path);
    InnerCore::CreateFile(*path);
    return Open(path, FileMode::OpenOrCreate, FileAccess::Write);
}

void FileWebGL::Move(const NullablePath& pathSource, const NullablePath& pathTarget) {
    CheckBoth(pathSource, pathTarget);
    InnerCore::MovFile(*pathSource, *pathTarget);
}

void FileWebGL::Copy(const NullablePath& pathSource, const NullablePath& pathTarget, bool overwrite) {
    CheckBoth(pathSource, pathTarget);
    InnerCore::CopyFile(*pathSource, *pathTarget, overwrite);
}

void FileWebGL::Replace(const NullablePath& sourceFileName, const NullablePath& destinationFileName,
                        const NullablePath& destinationBackupFileName, bool /*ignoreMetadataErrors*/) {
    // The backup has to be taken before the copy, or it would hold the new content. With source
    // "new", destination "cur" and backup "old", "cur" is moved to "old" and then "new" is copied
    // to "cur". With a null backup path the destination is simply overwritten.
    if (destinationBackupFileName) Move(destinationFileName, destinationBackupFileName);
    Copy(sourceFileName, destinationFileName, true);
}
