// Every test of this program runs on a screen scaled by 1.5, as a desktop at 150 % is,
// where device pixels and logical ones do not line up. Qt reads the factor when the
// application starts, which the layer does on its first call, so the factor is set while
// the program itself is being loaded.
#include <cstdlib>

namespace {

const bool ScaledByOneAndAHalf = [] { return setenv("QT_SCALE_FACTOR", "1.5", 1) == 0; }();

} // namespace
