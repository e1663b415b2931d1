#pragma once

#include "document/scene/AS_CellIteratorObserverInterface.h"
#include "document/scene/AS_CommonCellIteratorOb.h"
#include "foundation/shared/OB_Observable.h"

// The observable cell iterator: views that change it tell its observers.
class AS_CellIteratorObservable
    : public AS_CommonCellIteratorOb,
      public OB_Observable<AS_CellIteratorObserverInterface, const AS_CellIteratorObserverData,
                           &AS_CellIteratorObserverInterface::OnUpdateCellIterator>
{
public:
    AS_CellIteratorObservable() = default;
    ~AS_CellIteratorObservable() override = default;

    // Takes the position and selection of another iterator (the base's assignment, which revalidates).
    AS_CellIteratorObservable& operator=(const AS_CellIterator& other)
    {
        AS_CellIterator::operator=(other);
        return *this;
    }
};

// The current position and selection of the application, always in group 1; the project re-initialises it on the
// scene it makes current, and every project's notification proxy tells it of changes first.
extern AS_CellIteratorObservable AS_GlobalCellIteratorObservable;
