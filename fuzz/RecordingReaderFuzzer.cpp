// The input recording reader: any bytes are read or refused with a message, never a crash; what it reads
// survives the trip through the writer: written and read again, it is the same recording, and written
// again, the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzEnvironment.h"
#include "engine/input/RecordingReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = FuzzEnvironment::text(data, size);
    std::string error;
    const auto read = engine::RecordingReader::read(input, error);
    if (!read) {
        if (error.rfind("line ", 0) != 0 && error.rfind("no '", 0) != 0) {
            FuzzEnvironment::fail("a refusal that names no line", error);
        }
        return 0;
    }
    const std::string written = read->write();
    const auto again = engine::RecordingReader::read(written, error);
    if (!again) {
        FuzzEnvironment::fail("the reader refuses what the writer wrote: " + error, written);
    }
    if (!(*again == *read) || again->write() != written) {
        FuzzEnvironment::fail("written and read again, the recording changed", written);
    }
    return 0;
}
