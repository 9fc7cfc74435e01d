#pragma once
// Diagnostics of the virtual file store.
#include <string>

class IO4WebGL {
public:
    IO4WebGL() = delete;
    // Makes a new empty tree current, in memory only (the tree record is not written).
    static void TestInit();
    // The text listing of the current tree.
    static std::string TestSave();
};
