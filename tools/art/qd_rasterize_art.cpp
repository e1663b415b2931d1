// Renders SVG art into PNG images. Reads a list of lines "<svg> <png> <width> <height> <grey|argb>" from the file
// given as the only argument and writes each image; a grey image is written with 8 bits per pixel. Exits with 1 on
// the first source that cannot be read or image that cannot be written.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

namespace {

bool Render(QString const& svg, QString const& png, int width, int height, bool grey)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "qd_rasterize_art: cannot read %s\n", qPrintable(svg));
        return false;
    }
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    QImage const written = grey ? image.convertToFormat(QImage::Format_Grayscale8) : image;
    if (!written.save(png, "PNG")) {
        std::fprintf(stderr, "qd_rasterize_art: cannot write %s\n", qPrintable(png));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qd_rasterize_art <list>\n");
        return 2;
    }
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "qd_rasterize_art: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextStream lines(&list);
    while (!lines.atEnd()) {
        QStringList const fields = lines.readLine().split(u' ', Qt::SkipEmptyParts);
        if (fields.isEmpty()) {
            continue;
        }
        if (fields.size() != 5 ||
            !Render(fields[0], fields[1], fields[2].toInt(), fields[3].toInt(), fields[4] == QLatin1String("grey"))) {
            return 1;
        }
    }
    return 0;
}
