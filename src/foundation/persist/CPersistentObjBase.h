#pragma once

class CPersistentStore;

// The base of every object that can be saved. A body is whatever the class writes: it has no length prefix and no
// end mark, so Load must consume exactly what Store produced, branching on the store's file version for older files.
class CPersistentObjBase
{
public:
    virtual void Load(CPersistentStore& store) = 0;
    virtual void Store(CPersistentStore& store) const = 0;
    virtual ~CPersistentObjBase();

    // The object as a typed object: its registered type id, then its body.
    bool StoreObject(CPersistentStore& store) const;
    // Reads a typed object into this object; the stored id must be this object's own.
    void LoadObject(CPersistentStore& store);
    // Reads a typed object of any registered class; the caller owns the result.
    static CPersistentObjBase* LoadDynamic(CPersistentStore& store);
};
