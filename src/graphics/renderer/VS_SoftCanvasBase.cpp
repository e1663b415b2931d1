/*
 * Folds the model, projection and viewport matrices into one model-to-pixel map each time one of
 * them is set, so that ToPixel needs a single transform per vertex. The projected depth of the
 * origin is worked out on demand and kept until the next matrix change.
 */
#include "graphics/renderer/VS_SoftCanvasBase.h"

void VS_SoftCanvasBase::SetProjectionMatrixImpl(const VS_Matrix& matrix)
{
    m_projection = matrix;
    MatricesChanged();
}

void VS_SoftCanvasBase::SetModelMatrixImpl(const VS_Matrix& matrix)
{
    m_model = matrix;
    MatricesChanged();
}

void VS_SoftCanvasBase::SetViewport(const VS_Matrix& viewport)
{
    m_viewport = viewport;
    MatricesChanged();
}

void VS_SoftCanvasBase::MatricesChanged()
{
    InvalidateWorld2NormalizedDevice();
    m_modelToPixel = m_model * m_projection * m_viewport;
    m_zProjected = std::numeric_limits<double>::max();
}

double VS_SoftCanvasBase::GetZProjected()
{
    // The largest double marks a depth not yet computed; MatricesChanged puts it back.
    if (m_zProjected == std::numeric_limits<double>::max())
        m_zProjected = (m_model * m_projection).TransformVector(VS_Vector(0.0f, 0.0f, 0.0f)).z;
    return m_zProjected;
}

bool VS_SoftCanvasBase::BeginDraw(bool /*backBuffer*/, bool clear)
{
    CountDraw();
    if (clear)
        ClearImage();
    return true;
}

UT_Point VS_SoftCanvasBase::ToPixel(const VS_Vector& vertex) const
{
    const VS_Vector image = m_modelToPixel.TransformVector(vertex);
    return UT_Point(static_cast<int>(image.x), static_cast<int>(image.y));
}
