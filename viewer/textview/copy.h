// Copy to the clipboard: the Copy command (200, Ctrl+Ins) puts the text of the Selection on
// the clipboard as CF_TEXT, the lines as the viewer holds them joined by CR LF, in one block
// of global memory that then belongs to the clipboard. Called by the main window.
#pragma once

#include <cstdint>

// The largest block handed to the clipboard, terminating NUL included.
constexpr uint32_t MaxCopySize = 64000;

// Copies the Selection. An empty selection, or no document, leaves the clipboard alone.
// Reports its failures itself: a selection too large, or a block that cannot be had.
void CopySelection();

// Offers the Selection's text, as CopySelection would put it on the clipboard, as the
// desktop's primary selection (a middle click pastes it elsewhere). Called when a mouse
// drag ends. Silent: an empty or too large selection, or no memory, offers nothing, since
// the user asked for no copy.
void OfferSelectionAsPrimary();
