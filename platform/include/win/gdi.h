// GDI: device contexts, fonts, pens, brushes, colours and text drawing.
#pragma once

#include "win/types.h"

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

// --- Fonts ------------------------------------------------------------------------------

#define LF_FACESIZE 32

typedef struct tagLOGFONT {
    int16_t lfHeight;
    int16_t lfWidth;
    int16_t lfEscapement;
    int16_t lfOrientation;
    int16_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
} LOGFONT;
typedef LOGFONT* LPLOGFONT;

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

typedef struct tagTEXTMETRIC {
    int16_t tmHeight;
    int16_t tmAscent;
    int16_t tmDescent;
    int16_t tmInternalLeading;
    int16_t tmExternalLeading;
    int16_t tmAveCharWidth;
    int16_t tmMaxCharWidth;
    int16_t tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int16_t tmOverhang;
    int16_t tmDigitizedAspectX;
    int16_t tmDigitizedAspectY;
} TEXTMETRIC;
typedef TEXTMETRIC* LPTEXTMETRIC;

// In tmPitchAndFamily: set for a variable-pitch font (the name is historical).
#define TMPF_FIXED_PITCH 0x01

// A font from its description: a negative lfHeight asks for that character height (internal
// leading excluded), a positive one for that cell height; lfWidth (either sign) asks for that
// average character width; 0 leaves either to the face.
HFONT WINAPI CreateFontIndirect(const LOGFONT* font);
HFONT WINAPI CreateFont(int height, int width, int escapement, int orientation, int weight,
                        BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                        BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                        BYTE pitchAndFamily, LPCSTR faceName);
BOOL WINAPI GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
int WINAPI GetTextFace(HDC dc, int size, LPSTR faceName);
// Width in the low word, height in the high word.
DWORD WINAPI GetTextExtent(HDC dc, LPCSTR text, int count);
BOOL WINAPI TextOut(HDC dc, int x, int y, LPCSTR text, int count);

// --- Colours and modes ------------------------------------------------------------------

#define TRANSPARENT 1
#define OPAQUE 2

COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour);
COLORREF WINAPI GetTextColor(HDC dc);
COLORREF WINAPI SetBkColor(HDC dc, COLORREF colour);
COLORREF WINAPI GetBkColor(HDC dc);
int WINAPI SetBkMode(HDC dc, int mode);
int WINAPI GetBkMode(HDC dc);
// The nearest colour the device shows without dithering.
COLORREF WINAPI GetNearestColor(HDC dc, COLORREF colour);

// --- Objects ----------------------------------------------------------------------------

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

HPEN WINAPI CreatePen(int style, int width, COLORREF colour);
HBRUSH WINAPI CreateSolidBrush(COLORREF colour);
// Selects a font, pen or brush into the context and returns the one it replaces (0 when
// the object is not one of those).
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
// FALSE for a stock object, an unknown handle or an object selected into a context.
BOOL WINAPI DeleteObject(HGDIOBJ object);

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
HGDIOBJ WINAPI GetStockObject(int object);

// --- Lines, shapes and pixels -----------------------------------------------------------

// Returns the previous current position: x in the low word, y in the high word.
DWORD WINAPI MoveTo(HDC dc, int x, int y);
// Draws from the current position up to, not including, (x, y), which becomes current.
BOOL WINAPI LineTo(HDC dc, int x, int y);
// Outline with the pen, inside filled with the brush; right and bottom are excluded.
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF colour);
// (COLORREF)-1 for a point outside the surface.
COLORREF WINAPI GetPixel(HDC dc, int x, int y);

// --- Device capabilities ----------------------------------------------------------------

#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108

#define DT_RASDISPLAY 1

int WINAPI GetDeviceCaps(HDC dc, int index);

// --- Bitmaps and memory device contexts -------------------------------------------------

// What GetObject tells of a bitmap. bmBits is always null: the bits of a device bitmap
// are the device's.
typedef struct tagBITMAP {
    int16_t bmType;
    int16_t bmWidth;
    int16_t bmHeight;
    int16_t bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    LPVOID bmBits;
} BITMAP;

// What GetObject tells of a pen and of a brush.
typedef struct tagLOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN;

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    int16_t lbHatch;
} LOGBRUSH;

// A device-independent bitmap, packed as a bitmap resource holds it: this header, then
// the colour table (RGBQUADs), then the rows of pixels, bottom row first.
typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER;

typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L

// A memory context compatible with the device of dc (0: the screen). It holds a 1 by 1
// monochrome bitmap until a bitmap is selected into it.
HDC WINAPI CreateCompatibleDC(HDC dc);
// Frees a context made by CreateCompatibleDC; its bitmap is deselected, not deleted.
// FALSE for any other context (GetDC and BeginPaint give theirs back with ReleaseDC).
BOOL WINAPI DeleteDC(HDC dc);

// Fills buffer with up to size bytes of the object's description (BITMAP, LOGPEN,
// LOGBRUSH or LOGFONT); returns the bytes copied, 0 for an unknown object.
int WINAPI GetObject(HGDIOBJ object, int size, LPVOID buffer);

#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// The mapping mode from logical units to device pixels; SetMapMode returns the previous
// one, 0 for a bad context or mode.
int WINAPI GetMapMode(HDC dc);
int WINAPI SetMapMode(HDC dc, int mode);
// Convert count points in place between device and logical units of dc.
BOOL WINAPI DPtoLP(HDC dc, LPPOINT points, int count);
BOOL WINAPI LPtoDP(HDC dc, LPPOINT points, int count);

// Raster operations: the high word's low byte is the result for each combination of
// pattern (0xF0), source (0xCC) and destination (0xAA) bits.
#define SRCCOPY 0x00CC0020L
#define SRCPAINT 0x00EE0086L
#define SRCAND 0x008800C6L
#define SRCINVERT 0x00660046L
#define SRCERASE 0x00440328L
#define NOTSRCCOPY 0x00330008L
#define NOTSRCERASE 0x001100A6L
#define MERGECOPY 0x00C000CAL
#define MERGEPAINT 0x00BB0226L
#define PATCOPY 0x00F00021L
#define PATPAINT 0x00FB0A09L
#define PATINVERT 0x005A0049L
#define DSTINVERT 0x00550009L
#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L

// Copies width by height (logical units of dst) from src at (xSrc, ySrc) to dst at
// (x, y), combining source, destination and dst's brush by the raster operation. src
// may be 0 for an operation that does not use a source.
BOOL WINAPI BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                   DWORD rop);
