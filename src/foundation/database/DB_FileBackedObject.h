#pragma once

class PL_FileSpec;

// An object that keeps its data in a file of its own format (the picture of a bitmap drawing), read and written by
// the object itself.
class DB_FileBackedObject
{
public:
    virtual ~DB_FileBackedObject();

    // Each returns true on success.
    virtual bool Load(PL_FileSpec const& file) = 0;
    virtual bool Save(PL_FileSpec const& file) const = 0;
};
