/*
 * Turns the same artwork into two pictures, one from an external gs process and one from the
 * software renderer, and scores how far they agree. Both drawing paths end in RGB32 images and
 * return a null image when a step fails. The comparison takes its edges from the reference alone,
 * so the order of its two arguments matters.
 */
#include "document/import/support/ImportPictures.h"

#include "foundation/units/UT_Rect.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"
#include "graphics/vector/VS_Matrix.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>

namespace ImportPictures {

// The file names are fixed, so another call with the same folder overwrites the earlier source and
// picture.
QImage Ghostscript(const std::string& postscript, const QTemporaryDir& folder, const QSize& size)
{
    const QString source = folder.filePath("case.ps");
    const QString target = folder.filePath("case.png");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly))
        return QImage();
    file.write(postscript.data(), qint64(postscript.size()));
    // Closed before gs starts, so that buffered bytes are on disk when the other process reads
    // them.
    file.close();
    QStringList arguments = {"-dSAFER",
                             "-dBATCH",
                             "-dNOPAUSE",
                             "-q",
                             "-sDEVICE=png16m",
                             "-r72",
                             "-dGraphicsAlphaBits=4",
                             "-dUseFastColor=true"};
    // At 72 dpi one PostScript point is one pixel, so the pixel size given to -g also counts
    // points.
    if (size.isEmpty())
        arguments << "-dEPSCrop";
    else
        arguments << QStringLiteral("-g%1x%2").arg(size.width()).arg(size.height());
    arguments << "-sOutputFile=" + target << source;
    QProcess gs;
    gs.start(QStringLiteral("gs"), arguments);
    // A gs that cannot be started fails the wait as well, so it gives a null image just as a
    // timeout after 60 seconds does.
    if (!gs.waitForFinished(60000) || gs.exitCode() != 0)
        return QImage();
    return QImage(target).convertToFormat(QImage::Format_RGB32);
}

QImage Render(GR_VectorDrawingObj& drawing, const CM_PaletteList* palettes, const QSize& size, const VS_Matrix& view)
{
    SR_BitMapCanvasQImage canvas;
    if (!canvas.Create(size.width(), size.height(), 32))
        return QImage();
    canvas.SetWindowPos(0, 0, size.width(), size.height());
    SR_BitMapRenderer renderer{false, false, false, false, true, true, false};
    CGraphicOps ops{&renderer};
    ops.AttachPalettes(palettes);
    ops.SetWindowCoord(UT_Rect(0, 0, size.width(), size.height()));
    ops.SetViewMatrix(view);
    ops.SetVisualCanvas(&canvas);
    canvas.SetBackground(VS_RGBA(255, 255, 255, 255));
    if (!canvas.BeginDraw(false, true))
        return QImage();
    renderer.StartNewImage();
    drawing.Draw(ops);
    renderer.FinishImage();
    canvas.EndDraw(true);
    ops.SetVisualCanvas(nullptr);
    return canvas.GetImage()->convertToFormat(QImage::Format_RGB32);
}

namespace {

// Pixels near an edge of the reference, where antialiasing differs, are not compared.
bool ImportPictures_NearAnEdge(const QImage& reference, int x, int y)
{
    // Neighbours must match exactly, and those outside the picture are ignored, so its border is
    // no edge. With a vertical edge between x = 9 and x = 10, columns 8 to 11 are skipped while 7
    // and 12 are compared.
    const QRgb here = reference.pixel(x, y);
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < reference.width() && ny < reference.height() &&
                reference.pixel(nx, ny) != here)
                return true;
        }
    }
    return false;
}

bool ImportPictures_CloseColours(QRgb a, QRgb b)
{
    // The limit holds for each channel separately: 255 against 247 agrees, 255 against 246 does
    // not. Alpha is ignored.
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

} // namespace

Agreement Compare(const QImage& reference, const QImage& picture)
{
    Agreement result;
    // Different sizes leave both counts at 0, as do two null images, so a caller must check
    // compared before trusting a ratio.
    if (reference.size() != picture.size())
        return result;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            if (ImportPictures_NearAnEdge(reference, x, y))
                continue;
            ++result.compared;
            result.agreeing += ImportPictures_CloseColours(reference.pixel(x, y), picture.pixel(x, y));
        }
    }
    return result;
}

} // namespace ImportPictures
