#pragma once
// The game's application icon, painted in code at any size: the radio tower at night against the
// moon, above the forest, with its red warning light, on a rounded square. The build runs
// murel-icons, which writes it at the usual icon sizes for the desktop's icon theme.
#include <vector>

#include "content/textures/TextureSources.h"

namespace content {

// The icon as straight (not premultiplied) RGBA, transparent outside the rounded square.
// Every size is painted from the same shapes, with line widths kept at least a pixel wide.
TextureImage PaintIcon(int size);

// The sizes installed into the icon theme (pixels, square).
const std::vector<int>& IconSizes();

}  // namespace content
