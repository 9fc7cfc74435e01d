#pragma once
// Building blocks shared by the storage core's source files; not for use outside storage/.
#include <span>
#include <string>
#include <string_view>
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

// A path's names (as InnerCore::SplitPath gives them) in a list kept for the thread between uses,
// one list for each split alive at once: looking a path up allocates nothing once the lists fit.
class SplitNames {
public:
    explicit SplitNames(std::string_view path);
    ~SplitNames();
    SplitNames(const SplitNames&) = delete;
    SplitNames& operator=(const SplitNames&) = delete;
    operator std::span<const std::string>() const { return {list_->data(), count_}; }
    bool empty() const { return count_ == 0; }

private:
    std::vector<std::string>* list_;
    std::size_t count_ = 0;
};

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
