// The floor the game's start-up is measured against: the smallest Qt Widgets
// program that shows a window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.show();
    return application.exec();
}
