#pragma once
// Small objects holding one path and forwarding to FileWebGL / DirectoryWebGL. They cache nothing:
// every member asks the store again, and their own operations (MoveTo included) never change
// FullPath.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Stream.h"
#include "storage/IOTypes.h"
#include "storage/LazySequence.h"

class InnerStream;

class InfoWebGL {
public:
    virtual ~InfoWebGL() = default;
    virtual std::string Name() const = 0;
    virtual std::string FullName() const = 0;
    virtual bool Exists() const = 0;
    virtual void Delete() const = 0;
};

class FileInfoWebGL;

class DirectoryInfoWebGL : public InfoWebGL {
public:
    explicit DirectoryInfoWebGL(std::string path) : FullPath(std::move(path)) {}

    std::string FullPath;

    // The directory part of FullPath: the parent's path, not the last component ("/a" for "/a/b").
    std::string Name() const override;
    std::string FullName() const override { return FullPath; }
    std::string ToString() const { return FullPath; }
    std::optional<DirectoryInfoWebGL> Parent() const;
    void Create() const;
    bool Exists() const override;

    std::vector<FileInfoWebGL> GetFiles(const NullablePath& searchPattern = "*.*",
                                        SearchOption searchOption = SearchOption::TopDirectoryOnly) const;
    std::vector<DirectoryInfoWebGL> GetDirectories(const NullablePath& searchPattern = "*.*",
                                                   SearchOption searchOption = SearchOption::TopDirectoryOnly) const;
    LazySequence<FileInfoWebGL> EnumerateFiles(const NullablePath& searchPattern = "*.*",
                                               SearchOption searchOption = SearchOption::TopDirectoryOnly) const;
    LazySequence<DirectoryInfoWebGL> EnumerateDirectories(
        const NullablePath& searchPattern = "*.*", SearchOption searchOption = SearchOption::TopDirectoryOnly) const;

    void MoveTo(const NullablePath& destDirName) const;
    void Delete() const override;
    void Delete(bool recursive) const;
};

class FileInfoWebGL : public InfoWebGL {
public:
    explicit FileInfoWebGL(std::string fileName);

    std::string FullPath;
    // The file-name part of the path, fixed at construction.
    std::string name;
    // A plain flag; no operation consults it.
    bool IsReadOnly = false;

    std::string Name() const override { return name; }
    std::string FullName() const override { return FullPath; }
    std::string ToString() const { return FullPath; }
    // Reads the whole file; fails as FileWebGL::ReadAllBytes does.
    std::int64_t Length() const;
    std::optional<std::string> DirectoryName() const;
    std::optional<DirectoryInfoWebGL> Directory() const;

    std::shared_ptr<engine::StreamReader> OpenText() const;
    std::shared_ptr<engine::StreamWriter> CreateText() const;
    std::shared_ptr<engine::StreamWriter> AppendText() const;
    // An absent name: ArgumentNullError naming "destFileName" ("ArgumentNull_FileName"); an empty
    // one: ArgumentError "Argument_EmptyFileName" naming "destFileName".
    FileInfoWebGL CopyTo(const NullablePath& destFileName, bool overwrite = false) const;
    std::shared_ptr<InnerStream> Create() const;
    void Delete() const override;
    bool Exists() const override;
    std::shared_ptr<InnerStream> Open(FileMode mode) const;
    std::shared_ptr<InnerStream> Open(FileMode mode, FileAccess access) const;
    std::shared_ptr<InnerStream> Open(FileMode mode, FileAccess access, FileShare share) const;
    std::shared_ptr<InnerStream> OpenRead() const;
    std::shared_ptr<InnerStream> OpenWrite() const;
    void MoveTo(const NullablePath& destFileName) const;
    FileInfoWebGL Replace(const NullablePath& destinationFileName, const NullablePath& destinationBackupFileName,
                          bool ignoreMetadataErrors = false) const;
};
