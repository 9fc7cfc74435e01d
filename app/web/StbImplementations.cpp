// The stb functions the engine calls (PNG reading and writing). The desktop links Debian's libstb,
// which holds them; the browser build compiles them here, once, from the same headers.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
