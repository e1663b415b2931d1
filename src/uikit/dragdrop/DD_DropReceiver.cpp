/*
 * Matches what a drag describes against the types a view supports and supplies the default answers
 * to drag events. The native receiver is made with the object and owned by it; ConnectTo only
 * passes on the widget to watch. CanRenderWith condenses the counts of CountRenderObject, which
 * walks lists recursively, into one verdict.
 */
#include "uikit/dragdrop/DD_DropReceiver.h"

#include "document/dragdrop/DD_DragObjectDescriptor.h"
#include "document/dragdrop/DD_DragObjectDescriptorList.h"
#include "uikit/dragdrop/DD_QtDropReceiver.h"

DD_DropReceiver::DD_DropReceiver() : m_native(std::make_unique<DD_QtDropReceiver>(*this)) {}

// Delegates first so that m_native exists when ConnectTo uses it.
DD_DropReceiver::DD_DropReceiver(const DD_Component& component) : DD_DropReceiver()
{
    ConnectTo(component);
}

// Defined here because the unique_ptr needs the complete DD_QtDropReceiver to delete it, and the
// header only declares that class.
DD_DropReceiver::~DD_DropReceiver() = default;

void DD_DropReceiver::ConnectTo(const DD_Component& component)
{
    m_native->ConnectTo(component);
}

void DD_DropReceiver::AddSupportedObject(const DD_DragObjectType& type)
{
    // Keeps the address, not a copy.
    m_supported.push_back(&type);
}

void DD_DropReceiver::CountRenderObject(const DD_DragObjectDescriptor& descriptor, int* partial, int* exact,
                                        int* total) const
{
    // The bare root and the bare list describe nothing themselves; a typed list (of levels, say) is counted too.
    if (!descriptor.IsKindOf(DD_DragObjectDescriptor::s_pObjectType) &&
        !descriptor.IsKindOf(DD_DragObjectDescriptorList::s_pObjectType)) {
        ++*total;
        bool kind = false;
        for (const DD_DragObjectType* type : m_supported)
            kind = kind || descriptor.IsKindOf(*type);
        // An entry counts as exact or partial, never both; one that matches no supported type
        // raises only the total.
        if (kind) {
            ++*exact;
        } else {
            bool compatible = false;
            for (const DD_DragObjectType* type : m_supported)
                compatible = compatible || descriptor.IsCompatibleWith(*type);
            if (compatible)
                ++*partial;
        }
    }
    if (const auto* list = dynamic_cast<const DD_DragObjectDescriptorList*>(&descriptor);
        list && descriptor.IsCompatibleWith(DD_DragObjectDescriptorList::s_pObjectType)) {
        for (unsigned i = 0; i < list->CountObjectDescriptor(); ++i) {
            if (const DD_DragObjectDescriptor* entry = list->GetObjectDescriptor(i))
                CountRenderObject(*entry, partial, exact, total);
        }
    }
}

DD_DropMode DD_DropReceiver::DragEnter(const DD_DragMessage&, const DD_DragObjectDescriptor&)
{
    return DD_DropMode(true, true, false);
}

DD_DropMode DD_DropReceiver::DragOver(const DD_DragMessage&, const DD_DragObjectDescriptor&)
{
    return DD_DropMode(true, true, false);
}

void DD_DropReceiver::DragLeave() {}

bool DD_DropReceiver::DropObject(const DD_DropMode&, DD_DragObject&)
{
    // The defaults above accept copy and move while hovering, so a view has to override this to
    // take anything.
    return false;
}

int DD_DropReceiver::CanRenderWith(const DD_DragObjectDescriptor& descriptor) const
{
    int partial = 0;
    int exact = 0;
    int total = 0;
    CountRenderObject(descriptor, &partial, &exact, &total);
    // Checked first because an empty list gives 0 for all three counts, and exact == total would
    // then report a full match.
    if (partial == 0 && exact == 0)
        return 0;
    // With three entries, three exact give 1, while two exact and one unsupported give 2. Partial
    // matches alone also give 2, since exact stays below total.
    return exact == total ? 1 : 2;
}
