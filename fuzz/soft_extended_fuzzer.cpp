// libFuzzer entry point; the properties live in Properties.cpp.
#include "fuzz/Properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gazety::fuzz::CheckSoftExtended(data, size);
  return 0;
}
