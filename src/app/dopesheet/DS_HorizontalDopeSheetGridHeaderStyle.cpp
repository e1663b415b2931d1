/*
 * Paints one label of the column header for the base header style. The section number of the style
 * option is turned into a level, and the level's type, decorated name and annotation decide what
 * is drawn inside the option's rectangle. The pixmaps are loaded once in the constructor and then
 * reused, both as pictures and as measures for the space left to the text.
 */
#include "app/dopesheet/DS_HorizontalDopeSheetGridHeaderStyle.h"

#include "app/dopesheet/DS_DopeSheetGridItem.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "uikit/painting/GUT_DrawText.h"
#include "uikit/resources/RM_GetResource.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace {

QPixmap HeaderStylePixmap(const char* name)
{
    return QPixmap::fromImage(RM_LoadImage(UT_String(name)));
}

} // namespace

DS_HorizontalDopeSheetGridHeaderStyle::DS_HorizontalDopeSheetGridHeaderStyle(QHeaderView* header)
    : DS_VerticalDopeSheetGridHeaderStyle(header), m_annotationPixmap(HeaderStylePixmap("icons/cell_annot.png")),
      m_imagePixmap(HeaderStylePixmap("icons/element/image_element.png")),
      m_mediaPixmap(HeaderStylePixmap("icons/element/media_element.png")),
      m_soundPixmap(HeaderStylePixmap("icons/element/sound_element.png")),
      m_vectorPixmap(HeaderStylePixmap("icons/element/vector_element.png"))
{
}

// Returns false just for an option that is not a header option. A section without a level returns
// true with nothing painted.
bool DS_HorizontalDopeSheetGridHeaderStyle::DrawHeaderLabel(const QStyleOption* option, QPainter* painter) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (!header)
        return false;
    const AS_DopeSheetLevelObj* level = DS_DopeSheetGridItem::GetLevel(header->section);
    if (!level)
        return true;
    const QRect& rect = header->rect;
    const QPixmap* icon = nullptr;
    switch (level->GetType()) {
    case kVectorLevelType:
        icon = &m_vectorPixmap;
        break;
    case kBitmapLevelType:
        icon = &m_imagePixmap;
        break;
    case kSoundLevelType:
        icon = &m_soundPixmap;
        break;
    case kMediaLinkLevelType:
        icon = &m_mediaPixmap;
        break;
    default:
        break;
    }
    if (icon && icon->width() > 0)
        painter->drawPixmap(rect.left(), rect.top() + (rect.height() - icon->height()) / 2, *icon);
    const UT_String name = level->GetDecoratedLevelName();
    if (!name.empty()) {
        // The vector icon's width is reserved whatever the level's type, so names start at the
        // same offset in all columns, even where no icon is drawn. With a 16 pixel icon the text
        // starts 18 pixels in.
        const QRect textRect = rect.adjusted(m_vectorPixmap.width() + 2, 0, -(m_annotationPixmap.width() + 2), 0);
        GUT_DrawText::DrawCenteredTextWithElipsis(*this, *painter, textRect, header->palette, true, name.ToQString());
    }
    // QRect::right() is the last column inside the rectangle, hence the + 1: with right() at 99
    // and a mark 10 wide, it covers 90 to 99.
    if (!level->GetAnnotation().empty() && m_annotationPixmap.width() > 0)
        painter->drawPixmap(rect.right() - m_annotationPixmap.width() + 1,
                            rect.top() + (rect.height() - m_annotationPixmap.height()) / 2, m_annotationPixmap);
    return true;
}
