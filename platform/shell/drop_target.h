// The Qt side of dropped files: what a drag over a top-level window that takes files is
// offered, and the drop that becomes WM_DROPFILES. The test hooks deliver through it too.
#pragma once

class QDropEvent;
class QWidget;

// Answers a drag's enter or move over the top-level widget (accepted with the copy action
// when it would be taken), or takes a drop: the drop handle is posted to the window that
// accepts files under the point. True when accepted or taken; the event is then accepted,
// and ignored otherwise.
bool AnswerFileDrag(QWidget* topLevel, QDropEvent* event);
