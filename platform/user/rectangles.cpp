// Rectangle arithmetic. A RECT includes its left and top edges and excludes its right and
// bottom edges; results are 16-bit.
#include <algorithm>

#include <windows.h>

namespace {

int16_t Narrow(int value) {
    return static_cast<int16_t>(value);
}

} // namespace

// SetRect (USER)
void WINAPI SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (rect != nullptr) {
        *rect = RECT{Narrow(left), Narrow(top), Narrow(right), Narrow(bottom)};
    }
}

// SetRectEmpty (USER)
void WINAPI SetRectEmpty(RECT* rect) {
    if (rect != nullptr) {
        *rect = RECT{0, 0, 0, 0};
    }
}

// CopyRect (USER)
void WINAPI CopyRect(RECT* destination, const RECT* source) {
    if (destination != nullptr && source != nullptr) {
        *destination = *source;
    }
}

// IsRectEmpty (USER)
// TRUE when the rectangle has no width or no height (or is turned inside out).
BOOL WINAPI IsRectEmpty(const RECT* rect) {
    return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

// EqualRect (USER)
// TRUE when all four coordinates are equal.
BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
    if (a == nullptr || b == nullptr) {
        return FALSE;
    }
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom ? TRUE : FALSE;
}

// PtInRect (USER)
BOOL WINAPI PtInRect(const RECT* rect, POINT point) {
    if (rect == nullptr) {
        return FALSE;
    }
    return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom ? TRUE
                                                                                                          : FALSE;
}

// OffsetRect (USER)
void WINAPI OffsetRect(RECT* rect, int dx, int dy) {
    if (rect != nullptr) {
        *rect = RECT{Narrow(rect->left + dx), Narrow(rect->top + dy), Narrow(rect->right + dx), Narrow(rect->bottom + dy)};
    }
}

// InflateRect (USER)
void WINAPI InflateRect(RECT* rect, int dx, int dy) {
    if (rect != nullptr) {
        *rect = RECT{Narrow(rect->left - dx), Narrow(rect->top - dy), Narrow(rect->right + dx), Narrow(rect->bottom + dy)};
    }
}

// IntersectRect (USER)
// The common part; an empty rectangle (and FALSE) when there is none.
BOOL WINAPI IntersectRect(RECT* destination, const RECT* a, const RECT* b) {
    if (destination == nullptr || a == nullptr || b == nullptr) {
        return FALSE;
    }
    const RECT common{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                      std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&common)) {
        SetRectEmpty(destination);
        return FALSE;
    }
    *destination = common;
    return TRUE;
}

// UnionRect (USER)
// The smallest rectangle holding both; an empty one counts for nothing. FALSE when the
// result is empty.
BOOL WINAPI UnionRect(RECT* destination, const RECT* a, const RECT* b) {
    if (destination == nullptr || a == nullptr || b == nullptr) {
        return FALSE;
    }
    if (IsRectEmpty(a)) {
        *destination = IsRectEmpty(b) ? RECT{0, 0, 0, 0} : *b;
    } else if (IsRectEmpty(b)) {
        *destination = *a;
    } else {
        *destination = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                            std::max(a->bottom, b->bottom)};
    }
    return IsRectEmpty(destination) ? FALSE : TRUE;
}
