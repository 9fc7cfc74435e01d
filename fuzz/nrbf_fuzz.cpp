// Outside bytes: save files.
#include <cstdint>

#include "engine/nrbf/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        engine::nrbf::Message m = engine::nrbf::Read({data, size});
        // Everything read must be describable (every reference and value printable).
        (void)engine::nrbf::Describe(m);
    } catch (const engine::Error&) {
    }
    return 0;
}
