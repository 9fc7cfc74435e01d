#pragma once
// Building blocks shared by the storage core's source files; not for use outside storage/.
#include <span>
#include <string>
#include <vector>

#include "storage/InnerCore.h"

namespace inner_core {

using DirSave = InnerCore::DirSave;
using DirList = std::vector<std::shared_ptr<DirSave>>;

InnerCore::ComputerSave& Root();
void SetRoot(std::shared_ptr<InnerCore::ComputerSave> root);

// The store operations, through their slots (bound to the engine's store when still empty).
void Save();
void SetString(const std::string& key, const std::string& value);
void DeleteKey(const std::string& key);
std::string GetString(const std::string& key, const std::string& defaultValue);
bool HasKey(const std::string& key);

// Logs "SaveComputer" and stores the tree record.
void SaveComputer();

std::string Join(std::span<const std::string> components);

// Component form: walks the components from the root.
struct DirMatch {
    bool found = false;
    std::shared_ptr<DirSave> deepest;  // null when not even the first component matched
    int index = -1;                    // of the last matched component
};
DirMatch LocateDir(std::span<const std::string> components);

// Path form: the directory in its parent's list.
struct DirInParent {
    bool found = false;
    DirList* list = nullptr;
    std::shared_ptr<DirSave> dir;
    std::size_t index = 0;
};
DirInParent LocateDirInParent(std::span<const std::string> components);

struct FileMatch {
    std::shared_ptr<DirSave> dir;  // the deepest directory reached, even when only partly found
    int index = -1;                // the entry's index, -1 when not found
};
FileMatch LocateFile(std::span<const std::string> components);

// Throws ArgumentError naming "path" for a path without any component.
void RequireComponents(std::span<const std::string> components);

}  // namespace inner_core
