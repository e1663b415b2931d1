/*
 * Checks a painter's device and blend state without changing either.
 */
#include "render/qpainter/VS_SideBySide.h"

#include <QImage>
#include <QPainter>

bool VS_SideBySide::PaintsAsItsImage(const QPainter& painter)
{
    // Callers static_cast the device to QImage once this passes.
    const auto* image = dynamic_cast<const QImage*>(painter.device());
    return image && !image->isNull() && painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.opacity() == 1.0;
}
