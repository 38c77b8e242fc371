// Puts every program-wide record of the viewer back to its value at start.
#include "support/viewer_state.h"

#include "linestore/document.h"
#include "linestore/line_store.h"
#include "settings/color_chooser.h"
#include "settings/options_dialog.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "shell/about_box.h"
#include "shell/application.h"
#include "shell/open_dialog.h"
#include "shell/status_bar.h"
#include "textview/scroll_state.h"
#include "textview/search.h"
#include "textview/selection.h"
#include "textview/text_view.h"

// Three records, Document, OpenDialog and AboutBox, are overwritten with a freshly
// value-initialized one, and the rest go back through their own modules' reset functions. A
// program-wide record added to the viewer needs a line here too, or what one test leaves in it
// carries over into the next.
void ResetViewerState() {
    ResetFindState();
    ResetLineStore();
    ResetScrollState();
    ResetSelection();
    ResetViewState();
    ResetStatusBar();
    Document = DocumentRecord{};
    ResetSettings();
    ResetProfile();
    ResetApplication();
    OpenDialog = OpenDialogRecord{};
    ResetOptionsDialog();
    ResetColorChooser();
    AboutBox = AboutBoxRecord{};
}
