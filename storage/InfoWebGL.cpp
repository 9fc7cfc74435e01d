/*
 * Turns calls on a path-holding object into calls on the static directory and file operations,
 * handing over FullPath each time. Paths that come back are wrapped in new info objects, and
 * making one neither checks nor creates an entry in the store. The list-returning methods drain
 * the enumerating ones, while the stream openers differ in the mode and access they pick. Apart
 * from the destination test in CopyTo, argument checks are left to the operations called.
 */
#include "storage/InfoWebGL.h"

#include "engine/core/Errors.h"
#include "storage/DirectoryWebGL.h"
#include "storage/FileWebGL.h"
#include "storage/InnerStream.h"

// --- DirectoryInfoWebGL ---

std::string DirectoryInfoWebGL::Name() const { return DirectoryPartOf(FullPath).value_or(""); }

std::optional<DirectoryInfoWebGL> DirectoryInfoWebGL::Parent() const { return DirectoryWebGL::GetParent(FullPath); }

void DirectoryInfoWebGL::Create() const { DirectoryWebGL::CreateDirectory(FullPath); }

bool DirectoryInfoWebGL::Exists() const { return DirectoryWebGL::Exists(FullPath); }

std::vector<FileInfoWebGL> DirectoryInfoWebGL::GetFiles(const NullablePath& searchPattern,
                                                        SearchOption searchOption) const {
    // Draining the sequence here makes a failed directory lookup surface in this call; with
    // EnumerateFiles it waits until the first element is taken.
    return EnumerateFiles(searchPattern, searchOption).ToVector();
}

std::vector<DirectoryInfoWebGL> DirectoryInfoWebGL::GetDirectories(const NullablePath& searchPattern,
                                                                   SearchOption searchOption) const {
    return EnumerateDirectories(searchPattern, searchOption).ToVector();
}

LazySequence<FileInfoWebGL> DirectoryInfoWebGL::EnumerateFiles(const NullablePath& searchPattern,
                                                               SearchOption searchOption) const {
    // Each element is wrapped only as it is taken. The paths arrive normalised, so a file "b.txt"
    // listed from "/a" gets the FullPath "a/b.txt", without the leading separator.
    return DirectoryWebGL::EnumerateFiles(FullPath, searchPattern, searchOption).Select([](const std::string& p) {
        return FileInfoWebGL(p);
    });
}

LazySequence<DirectoryInfoWebGL> DirectoryInfoWebGL::EnumerateDirectories(const NullablePath& searchPattern,
                                                                          SearchOption searchOption) const {
    return DirectoryWebGL::EnumerateDirectories(FullPath, searchPattern, searchOption).Select([](const std::string& p) {
        return DirectoryInfoWebGL(p);
    });
}

void DirectoryInfoWebGL::MoveTo(const NullablePath& destDirName) const { DirectoryWebGL::Move(FullPath, destDirName); }

// Passing false matters for a directory with entries: InnerCore::Rmdir then throws an IOError
// instead of removing the subtree.
void DirectoryInfoWebGL::Delete() const { DirectoryWebGL::Delete(FullPath, false); }

void DirectoryInfoWebGL::Delete(bool recursive) const { DirectoryWebGL::Delete(FullPath, recursive); }

// --- FileInfoWebGL ---

FileInfoWebGL::FileInfoWebGL(std::string fileName) : FullPath(std::move(fileName)), name(FileNamePartOf(FullPath)) {}

// The tree keeps no size, so the stored Base64 text is decoded on each call just to count its
// bytes; keep the result in a local when it is needed repeatedly.
std::int64_t FileInfoWebGL::Length() const {
    return static_cast<std::int64_t>(FileWebGL::ReadAllBytes(FullPath).size());
}

std::optional<std::string> FileInfoWebGL::DirectoryName() const { return DirectoryPartOf(FullPath); }

std::optional<DirectoryInfoWebGL> FileInfoWebGL::Directory() const {
    auto dir = DirectoryName();
    // Only a path without a separator ends here, such as "b.txt". For "/b.txt" the directory part
    // is present but empty, so an object with an empty path is returned.
    if (!dir) return std::nullopt;
    return DirectoryInfoWebGL(*dir);
}

std::shared_ptr<engine::StreamReader> FileInfoWebGL::OpenText() const {
    return std::make_shared<engine::StreamReader>(FileWebGL::Open(FullPath, FileMode::Open, FileAccess::Read), 1024);
}

std::shared_ptr<engine::StreamWriter> FileInfoWebGL::CreateText() const {
    return std::make_shared<engine::StreamWriter>(FileWebGL::OpenWrite(FullPath));
}

// Append mode reads the stored content first, so the file must already exist; with 5 bytes stored,
// writing starts at position 5.
std::shared_ptr<engine::StreamWriter> FileInfoWebGL::AppendText() const { return FileWebGL::AppendText(FullPath); }

FileInfoWebGL FileInfoWebGL::CopyTo(const NullablePath& destFileName, bool overwrite) const {
    // Tested here so that the errors name "destFileName" rather than the "path" FileWebGL reports,
    // and so that the dereference in the return below has a value.
    if (!destFileName) throw engine::ArgumentNullError("destFileName", "ArgumentNull_FileName");
    if (destFileName->empty()) throw engine::ArgumentError("Argument_EmptyFileName", "destFileName");
    FileWebGL::Copy(FullPath, destFileName, overwrite);
    return FileInfoWebGL(*destFileName);
}

std::shared_ptr<InnerStream> FileInfoWebGL::Create() const { return FileWebGL::OpenWrite(FullPath); }

void FileInfoWebGL::Delete() const { FileWebGL::Delete(FullPath); }

bool FileInfoWebGL::Exists() const { return FileWebGL::Exists(FullPath); }

std::shared_ptr<InnerStream> FileInfoWebGL::Open(FileMode mode) const { return FileWebGL::Open(FullPath, mode); }

std::shared_ptr<InnerStream> FileInfoWebGL::Open(FileMode mode, FileAccess access) const {
    return FileWebGL::Open(FullPath, mode, access);
}

// The share value has no effect in the end: InnerCore::Open ignores it, as there is one process
// and no locking.
std::shared_ptr<InnerStream> FileInfoWebGL::Open(FileMode mode, FileAccess access, FileShare share) const {
    return FileWebGL::Open(FullPath, mode, access, share);
}

std::shared_ptr<InnerStream> FileInfoWebGL::OpenRead() const {
    return FileWebGL::Open(FullPath, FileMode::Open, FileAccess::Read);
}

// Needs no separate creation step, because the core's OpenOrCreate case makes the entry itself
// before loading any stored content.
std::shared_ptr<InnerStream> FileInfoWebGL::OpenWrite() const {
    return FileWebGL::Open(FullPath, FileMode::OpenOrCreate, FileAccess::Write);
}

void FileInfoWebGL::MoveTo(const NullablePath& destFileName) const { FileWebGL::Move(FullPath, destFileName); }

FileInfoWebGL FileInfoWebGL::Replace(const NullablePath& destinationFileName,
                                     const NullablePath& destinationBackupFileName,
                                     bool /*ignoreMetadataErrors*/) const {
    // The caller's ignoreMetadataErrors is dropped and false is passed in its place. The source
    // stays, so this object still names an existing file while the returned one names the
    // destination.
    FileWebGL::Replace(FullPath, destinationFileName, destinationBackupFileName, false);
    return FileInfoWebGL(*destinationFileName);
}
