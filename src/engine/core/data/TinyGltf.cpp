// The one translation unit that compiles the glTF parser (Debian ships it as a header). It is built with
// our own flags, so sanitizer and fuzzing builds instrument it too. Images are not decoded here (textures
// are read by the renderer from their own files) and no file is opened by the parser itself: the reader
// hands it file callbacks of its own.
// The writer uses file streams whatever the options say.
#include <fstream>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>
