// The DXF import under libFuzzer.
#include "DxfImportFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    return FuzzDxfImport(data, size);
}
