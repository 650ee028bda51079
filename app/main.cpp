#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QString::fromUtf8("Quelvane（免费版1.0）"));
    w.setFixedSize(11025 / 15, 8070 / 15);
    w.show();
    return app.exec();
}
