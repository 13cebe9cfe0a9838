#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace engine {

// Compiling and linking the GL backend's shader programs (private to the backend: its files only).
// Ids are GL names kept as unsigned int, so this header needs no GL header.
class GlProgram {
public:
    // The linked program, attributes bound to the given locations first; 0 and `log` set (which stage,
    // and the driver's words) when a stage or the link fails.
    static unsigned int build(const std::string& vertex, const std::string& fragment,
                              std::initializer_list<std::pair<unsigned int, const char*>> attributes,
                              std::string& log);
};

} // namespace engine
