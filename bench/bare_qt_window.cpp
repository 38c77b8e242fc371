// The floor for start-up figures: a bare Qt 6 Widgets window with a menu bar and a widget
// that paints a few lines, titled "File Viewer - FILE" like the viewer. It opens nothing.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

namespace {

class Lines : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setFont(QFont("Courier New", 10));
        for (int row = 0; row < 3; ++row) {
            painter.drawText(6, 16 + row * 16, QString("line %1").arg(row + 1));
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu("&File");
    window.setCentralWidget(new Lines);
    window.setWindowTitle(QString("File Viewer - ") + (argc > 1 ? argv[1] : ""));
    window.resize(640, 480);
    window.show();
    return application.exec();
}
