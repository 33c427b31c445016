// Writes the program's icon as PNG files of the theme's sizes: <folder>/<size>.png.
#include <QDir>
#include <QGuiApplication>
#include <QIcon>

#include "ui/app_icon.h"

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        if (!vorundix::applicationIcon().pixmap(size).save(
                out.filePath(QStringLiteral("%1.png").arg(size))))
            return 1;
    }
    return 0;
}
