#include "numeric/FloatStore.h"

namespace gazety {

void ThrowOverflow() { throw EOverflow(); }
void ThrowZeroDivide() { throw EZeroDivide(); }

}  // namespace gazety
