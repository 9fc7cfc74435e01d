#pragma once
// The numeric options of the virtual file interface. Values outside the named ones can be passed
// (as the host or scene data may) and are rejected by the operations with out-of-range errors.
#include <optional>
#include <string>

enum class FileMode : int { CreateNew = 1, Create = 2, Open = 3, OpenOrCreate = 4, Truncate = 5, Append = 6 };
enum class FileAccess : int { Read = 1, Write = 2, ReadWrite = 3 };
enum class FileShare : int { None = 0, Read = 1, Write = 2, ReadWrite = 3 };
enum class SearchOption : int { TopDirectoryOnly = 0, AllDirectories = 1 };

// A path argument that may be absent (std::nullopt), as the interface's argument checks expect.
using NullablePath = std::optional<std::string>;
