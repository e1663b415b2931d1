#pragma once

#include "document/lipsync/LipsyncMemoryManagerObject.h"

#include <cassert>
#include <cstdio>
#include <iosfwd>

namespace LS {

// The body of the recogniser's matrices (Matrix of Vector rows, DMatrix of DVector rows): rows and columns numbered
// from 1, the row table and every row from the recogniser's allocator, cleared when made.
template <typename Row> class MatrixOf : public LipsyncMemoryManagerObject
{
public:
    // Status 2 when the row table cannot be had.
    MatrixOf(int rows, int cols);
    virtual ~MatrixOf();
    MatrixOf(MatrixOf const&) = delete;
    MatrixOf& operator=(MatrixOf const&) = delete;

    int NumRows() const { return m_rows; }
    int NumCols() const { return m_cols; }
    Row& operator[](int i)
    {
        assert(i >= 1 && i <= m_rows);
        return *m_row[i - 1];
    }
    Row const& operator[](int i) const
    {
        assert(i >= 1 && i <= m_rows);
        return *m_row[i - 1];
    }

    void Zero();
    // Row by row into dst, which must be at least as large.
    void Copy(MatrixOf& dst) const;
    void Read(std::istream& in);
    void Write(std::FILE* out) const;
    void BRead(std::FILE* in);
    void BWrite(std::FILE* out) const;
    // For row i, i - 1 blanks, then elements i to n as "%e ", then a newline.
    void WriteSym(std::FILE* out) const;
    // The title on its own line, at most maxRows rows shown as vectors with an empty title, "   ..." when rows were
    // left out.
    void Show(char const* title, int maxCols, int maxRows) const;

private:
    int m_rows;
    int m_cols;
    Row** m_row;
};

} // namespace LS
