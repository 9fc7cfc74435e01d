#pragma once
// DirectoryWebGL: the directory operations game code uses, run on the virtual file store.
// Enumerations test their arguments at the call and look the directory up at the first element;
// they yield "dir/name" paths in normalised form (no leading separator). The default pattern "*.*"
// matches only names that contain a ".".
#include <optional>
#include <string>
#include <vector>

#include "storage/IOTypes.h"
#include "storage/LazySequence.h"

class DirectoryInfoWebGL;

class DirectoryWebGL {
public:
    DirectoryWebGL() = delete;

    static constexpr const char* DefaultSearchPattern = "*.*";

    static void Delete(const NullablePath& path);
    static void Delete(const NullablePath& path, bool recursive);
    // No emptiness test: the empty path simply does not exist.
    static bool Exists(const NullablePath& path);
    static void Move(const NullablePath& sourceDirName, const NullablePath& destDirName);
    static DirectoryInfoWebGL CreateDirectory(const std::string& path);

    static LazySequence<std::string> EnumerateDirectories(const NullablePath& path,
                                                          const NullablePath& searchPattern = DefaultSearchPattern,
                                                          SearchOption searchOption = SearchOption::TopDirectoryOnly);
    static LazySequence<std::string> EnumerateFiles(const NullablePath& path,
                                                    const NullablePath& searchPattern = DefaultSearchPattern,
                                                    SearchOption searchOption = SearchOption::TopDirectoryOnly);
    static std::vector<std::string> GetDirectories(const NullablePath& path,
                                                   const NullablePath& searchPattern = DefaultSearchPattern,
                                                   SearchOption searchOption = SearchOption::TopDirectoryOnly);
    static std::vector<std::string> GetFiles(const NullablePath& path,
                                             const NullablePath& searchPattern = DefaultSearchPattern,
                                             SearchOption searchOption = SearchOption::TopDirectoryOnly);
    // The directory part of the path (the text before the last separator); nothing when the path
    // has no separator.
    static std::optional<DirectoryInfoWebGL> GetParent(const std::string& path);
};

// The text before the last "/" or "\" of a path; nothing when there is none.
std::optional<std::string> DirectoryPartOf(const std::string& path);
// The text after the last "/" or "\" (the whole path when there is none).
std::string FileNamePartOf(const std::string& path);
