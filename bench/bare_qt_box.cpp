// The floor for the "not found" figure: a bare Qt 6 Widgets window, titled "File Viewer -
// FILE" like the viewer, that shows Qt's stock information box, "'nothere' not found" under
// the caption "Information", each time Return is pressed. It opens nothing and searches
// nothing, so the time from the key to quiet is what showing a box costs a Qt program.
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>

namespace {

class Window : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            QMessageBox::information(this, "Information", "'nothere' not found");
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Window window;
    window.setWindowTitle(QString("File Viewer - ") + (argc > 1 ? argv[1] : ""));
    window.resize(640, 480);
    window.show();
    return application.exec();
}
