// The yardsticks of the idle measurement: a bare Qt window with a tray icon ("bare"), and the
// same window whose label shows the time once a second ("clock").
#include <QApplication>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);  // closing hides, as in a tray program
    const bool clock = argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("clock");

    QWidget window;
    window.setWindowTitle(clock ? QStringLiteral("Clock window") : QStringLiteral("Bare window"));
    auto* label = new QLabel(QTime::currentTime().toString());
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(label);
    window.resize(300, 120);
    window.show();

    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkGreen);
    QSystemTrayIcon tray{QIcon(pixmap)};
    tray.show();

    QTimer timer;
    if (clock) {
        QObject::connect(&timer, &QTimer::timeout, label,
                         [label] { label->setText(QTime::currentTime().toString()); });
        timer.start(1000);
    }
    return QApplication::exec();
}
