#pragma once
// murel-tool image compare A.png B.png [--side-by-side OUT.png] [--max-mean D]: how far two
// pictures of the same frame lie apart (two drawing paths, two builds). Prints the mean absolute
// difference of the colour channels (0 to 255), the largest one and the share of pixels off by
// more than 8; with --side-by-side writes both next to each other into OUT.png.
#include "app/tool/ToolCommands.h"

namespace murel::tool {

// Exit codes: 0 compared (and within --max-mean), 1 a picture that cannot be read, pictures of
// different sizes, an output that cannot be written, or a mean above --max-mean.
void RegisterImageCommands(CLI::App& app, Context& context);

}  // namespace murel::tool
