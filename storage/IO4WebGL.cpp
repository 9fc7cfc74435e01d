/*
 * Forwards both diagnostics to InnerCore, working on the current World's tree.
 */
#include "storage/IO4WebGL.h"

#include "storage/InnerCore.h"

void IO4WebGL::TestInit() { InnerCore::TestInit(); }

std::string IO4WebGL::TestSave() { return InnerCore::TestSave(); }
