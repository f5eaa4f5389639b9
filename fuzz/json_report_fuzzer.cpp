// libFuzzer entry point; the property lives in the fuzz property library.
#include "fuzz/Properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gazety::fuzz::CheckJsonReport(data, size);
  return 0;
}
