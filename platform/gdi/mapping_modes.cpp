// Mapping modes: GetMapMode, SetMapMode, DPtoLP and LPtoDP.
//
// The fixed modes scale by the device's logical resolution, with y growing upwards;
// MM_ISOTROPIC and MM_ANISOTROPIC keep the scale of the mode before them, as Windows
// keeps its extents. The window and viewport origins are always (0, 0): the calls that
// would move them or change the extents are not offered.
// Known limitation: only LPtoDP, DPtoLP and BitBlt apply the mapping; the other drawing
// calls take device units whatever the mode.
#include <cmath>
#include <cstdint>

#include "gdi/mapping.h"

namespace {

// Logical units per inch of the fixed metric and English modes.
double UnitsPerInch(int mode) {
    switch (mode) {
    case MM_LOMETRIC: return 254.0;
    case MM_HIMETRIC: return 2540.0;
    case MM_LOENGLISH: return 100.0;
    case MM_HIENGLISH: return 1000.0;
    case MM_TWIPS: return 1440.0;
    default: return 0.0;
    }
}

// The device's resolution, never 0 (the scale divides by it).
double DotsPerInch(HDC dc, int axis) {
    const int dots = GetDeviceCaps(dc, axis);
    return dots > 0 ? dots : 96.0;
}

// A coordinate as the 16-bit POINT holds it; beyond its range it stays at the limit.
int16_t ToCoordinate(double value) {
    const double rounded = std::round(value);
    return static_cast<int16_t>(rounded < INT16_MIN ? INT16_MIN : rounded > INT16_MAX ? INT16_MAX : rounded);
}

} // namespace

QPoint LogicalToDevice(const DeviceContext& context, int x, int y) {
    return QPoint(static_cast<int>(std::lround(x * context.deviceUnitsX)),
                  static_cast<int>(std::lround(y * context.deviceUnitsY)));
}

// GetMapMode (GDI)
// 0 for an unknown context.
int WINAPI GetMapMode(HDC dc) {
    const DeviceContext* context = FindDeviceContext(dc);
    return context ? context->mapMode : 0;
}

// SetMapMode (GDI)
// Returns the previous mode; 0 (nothing changed) for an unknown context or mode.
int WINAPI SetMapMode(HDC dc, int mode) {
    DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr || mode < MM_TEXT || mode > MM_ANISOTROPIC) {
        return 0;
    }
    const int previous = context->mapMode;
    context->mapMode = mode;
    if (mode == MM_TEXT) {
        context->deviceUnitsX = 1.0;
        context->deviceUnitsY = 1.0;
    } else if (const double units = UnitsPerInch(mode); units != 0.0) {
        context->deviceUnitsX = DotsPerInch(dc, LOGPIXELSX) / units;
        context->deviceUnitsY = -DotsPerInch(dc, LOGPIXELSY) / units;
    }
    return previous;
}

// DPtoLP (GDI)
// FALSE for an unknown context or a null array with points to convert.
BOOL WINAPI DPtoLP(HDC dc, LPPOINT points, int count) {
    const DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr || (points == nullptr && count > 0)) {
        return FALSE;
    }
    for (int i = 0; i < count; ++i) {
        points[i].x = ToCoordinate(points[i].x / context->deviceUnitsX);
        points[i].y = ToCoordinate(points[i].y / context->deviceUnitsY);
    }
    return TRUE;
}

// LPtoDP (GDI)
BOOL WINAPI LPtoDP(HDC dc, LPPOINT points, int count) {
    const DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr || (points == nullptr && count > 0)) {
        return FALSE;
    }
    for (int i = 0; i < count; ++i) {
        const QPoint device = LogicalToDevice(*context, points[i].x, points[i].y);
        points[i].x = ToCoordinate(device.x());
        points[i].y = ToCoordinate(device.y());
    }
    return TRUE;
}
