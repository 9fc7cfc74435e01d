/*
 * Offers directory operations as a thin layer that tests arguments and hands the work to
 * InnerCore. The enumerating calls return lazy sequences, and the list-returning calls are built
 * on them by draining the sequence. The two path helpers work on the text alone and never consult
 * the store.
 */
#include "storage/DirectoryWebGL.h"

#include "storage/InfoWebGL.h"
#include "storage/InnerCore.h"

namespace {
// Both arguments are tested for null because the callers dereference them right afterwards. Only
// the path is tested for emptiness; an empty pattern is passed on.
void CheckEnumeration(const NullablePath& path, const NullablePath& searchPattern) {
    InnerCore::CheckNotNull(path, searchPattern);
    InnerCore::CheckNotEmpty(path);
}
}  // namespace

// "saves/a.txt" gives "saves" and "a.txt" gives nothing. "/a.txt" gives an empty string, which is
// a result and not the same as nothing.
std::optional<std::string> DirectoryPartOf(const std::string& path) {
    auto at = path.find_last_of("/\\");
    if (at == std::string::npos) return std::nullopt;
    return path.substr(0, at);
}

// A path that ends in a separator, such as "saves/", gives an empty name.
std::string FileNamePartOf(const std::string& path) {
    auto at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

void DirectoryWebGL::Delete(const NullablePath& path) { Delete(path, false); }

void DirectoryWebGL::Delete(const NullablePath& path, bool recursive) {
    // Only null is tested here, so an empty path goes on to Rmdir.
    InnerCore::CheckNotNull(path);
    InnerCore::Rmdir(*path, recursive);
}

bool DirectoryWebGL::Exists(const NullablePath& path) {
    InnerCore::CheckNotNull(path);
    return InnerCore::IsDirExist(*path);
}

void DirectoryWebGL::Move(const NullablePath& sourceDirName, const NullablePath& destDirName) {
    InnerCore::CheckNotNull(sourceDirName, destDirName);
    InnerCore::Movdir(*sourceDirName, *destDirName);
}

DirectoryInfoWebGL DirectoryWebGL::CreateDirectory(const std::string& path) {
    // The directory is made before the info object that describes it is built.
    InnerCore::Mkdir(path);
    return DirectoryInfoWebGL(path);
}

LazySequence<std::string> DirectoryWebGL::EnumerateDirectories(const NullablePath& path,
                                                               const NullablePath& searchPattern,
                                                               SearchOption searchOption) {
    CheckEnumeration(path, searchPattern);
    return InnerCore::EnumerateDirectories(*path, *searchPattern, searchOption);
}

LazySequence<std::string> DirectoryWebGL::EnumerateFiles(const NullablePath& path, const NullablePath& searchPattern,
                                                         SearchOption searchOption) {
    CheckEnumeration(path, searchPattern);
    return InnerCore::EnumerateFiles(*path, *searchPattern, searchOption);
}

std::vector<std::string> DirectoryWebGL::GetDirectories(const NullablePath& path, const NullablePath& searchPattern,
                                                        SearchOption searchOption) {
    // The sequence is run to its end here, so the caller can change directories while looping over
    // the list without disturbing an enumeration in progress.
    return EnumerateDirectories(path, searchPattern, searchOption).ToVector();
}

std::vector<std::string> DirectoryWebGL::GetFiles(const NullablePath& path, const NullablePath& searchPattern,
                                                  SearchOption searchOption) {
    return EnumerateFiles(path, searchPattern, searchOption).ToVector();
}

std::optional<DirectoryInfoWebGL> DirectoryWebGL::GetParent(const std::string& path) {
    // The cut is purely textual, so a trailing separator counts: "saves/a/" gives "saves/a", while
    // "saves/a" gives "saves".
    auto parent = DirectoryPartOf(path);
    if (!parent) return std::nullopt;
    return DirectoryInfoWebGL(*parent);
}
