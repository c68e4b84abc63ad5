// Shared main of every test program: a QApplication when widgets are linked,
// otherwise a QCoreApplication, so nested event loops and timers work in tests.
#include <gtest/gtest.h>
#include <QLocale>
#ifdef QT_WIDGETS_LIB
#include <QApplication>
using Anwendung = QApplication;
#else
#include <QCoreApplication>
using Anwendung = QCoreApplication;
#endif

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    Anwendung app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
