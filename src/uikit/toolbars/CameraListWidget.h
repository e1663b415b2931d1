#pragma once

#include "foundation/shared/UT_Hook.h"
#include "foundation/strings/UT_String.h"

#include <QObject>

#include <vector>

// The one list of camera names that every camera chooser of every window tool bar shows: the names in chooser order
// and the index of the current camera (-1 for none). It owns no widget; after each change it has every tool bar
// refill or reselect its choosers. A choice in any chooser comes back through setCurrentItem followed by
// emitSelectionChanged, so it shows in all of them. User interface thread only.
class CameraListWidget : public QObject
{
    Q_OBJECT

public:
    explicit CameraListWidget(QObject* parent);

    // The application's list, installed by the application; none before that (the choosers stay empty).
    static UT_Hook<CameraListWidget*>& Hook();

    // The current index stays as it was until setCurrentItem.
    void clear();
    void insertItem(UT_String const& name);
    int count() const;
    UT_String const& text(int index) const { return m_names.at(static_cast<std::size_t>(index)); }
    // The index is kept as a signed number: the largest value stands for -1, none.
    void setCurrentItem(unsigned long index);
    int currentItem() const { return m_current; }
    void emitSelectionChanged();

signals:
    void selectionChanged();

private:
    std::vector<UT_String> m_names;
    int m_current = -1;
};
