#pragma once

class DS_WebQuenGridUpdateData;

// Hears the events of the exposure-sheet grid and of the element list: the dope sheet controller turns each into a
// command, a selection change or a view update.
class DS_WebQuenGridObserverInterface
{
public:
    virtual ~DS_WebQuenGridObserverInterface() = default;
    // One event; the record lives on the sender's stack, so a receiver copies what it keeps.
    virtual void OnUpdateWebQuenGrid(const DS_WebQuenGridUpdateData& data) = 0;
};
