// The desktop's faces, styles and sizes as the font dialog offers them.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

struct FontStyleChoice {
    std::string name; // as the face names it ("Regular", "Bold Oblique"), Windows-1252
    int16_t weight;   // FW_*
    bool italic;
};

// The faces of Qt's font database whose names fit a LOGFONT in Windows-1252, in the
// database's order; with fixedPitchOnly, those whose glyphs all have one advance.
std::vector<std::string> DesktopFaces(bool fixedPitchOnly);
// The face's styles, lightest first, each weight upright before italic; empty for an
// unknown face.
std::vector<FontStyleChoice> FaceStyles(const std::string& face);
// The point sizes the face offers in that style: its own sizes, or the usual list for a
// scalable face.
std::vector<int> FaceSizes(const std::string& face, const std::string& style);
// The face the desktop realises for a description (what the font would show as now).
std::string RealizedFace(const LOGFONT& description);
