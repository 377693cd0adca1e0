// The floors the game's start-up is measured against: the smallest Qt Widgets
// program that shows a window, and with --text the same window showing a line
// of text and a button (what any window with words costs in fonts alone).
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        auto* label = new QLabel(QStringLiteral("Clique sur le bouton « Jouer »..."), &window);
        label->move(10, 10);
        auto* button = new QPushButton(QStringLiteral("Jouer"), &window);
        button->move(10, 50);
    }
    window.show();
    return application.exec();
}
