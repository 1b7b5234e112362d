// Writes the pictures that the code loads by name (manifest names without a window part) as PNG
// files at their sizes. Run it after changing one of their SVG sources, then commit the PNG files.
#include "platform/art/Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    int written = 0;
    for (const QString& name : art::names()) {
        if (name.contains(QLatin1Char('/')))
            continue;
        const QImage img = art::render(name);
        if (img.isNull() || !img.save(dir.filePath(name + QStringLiteral(".png")))) {
            std::fprintf(stderr, "%s: not written\n", qPrintable(name));
            return 1;
        }
        ++written;
    }
    std::printf("%d pictures written\n", written);
    return 0;
}
