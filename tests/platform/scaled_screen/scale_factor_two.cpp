// Every test of this program runs on a screen scaled by 2, as a desktop at 200 % is. Qt
// reads the factor when the application starts, which the layer does on its first call,
// so the factor is set while the program itself is being loaded.
#include <cstdlib>

namespace {

const bool ScaledByTwo = [] { return setenv("QT_SCALE_FACTOR", "2", 1) == 0; }();

} // namespace
