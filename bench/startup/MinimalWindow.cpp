// SPDX-License-Identifier: Apache-2.0
// The least a Qt Widgets program does to put a window on screen: a QMainWindow of the size given
// on the command line (the application's window size), shown. The start-up benchmark's peer.

#include <QApplication>
#include <QMainWindow>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Centro"));
    if (argc == 3) window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    window.show();
    return application.exec();
}
