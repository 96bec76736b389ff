#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label("Quillan");
    label.show();
    return QApplication::exec();
}
