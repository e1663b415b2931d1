/*
 * Implements the matrix body as a table of separately allocated row objects, handing most
 * operations on to each row in turn, and instantiates it for float and double rows. Loops over the
 * table itself count from 0, while code that goes through operator[] counts from 1. The two
 * symmetric readers take the upper triangle from their input and mirror it into the lower one.
 */
#include "document/lipsync/DMatrix.h"
#include "document/lipsync/LS_CLocaleScope.h"
#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/LipsyncMemoryManager.h"
#include "document/lipsync/Matrix.h"

#include <istream>
#include <type_traits>

namespace LS {

template <typename Row> MatrixOf<Row>::MatrixOf(int rows, int cols) : m_rows(rows), m_cols(cols), m_row(nullptr)
{
    // A negative count skips the allocation and ends in the error below, instead of turning into a
    // huge unsigned size.
    if (rows >= 0)
        m_row = static_cast<Row**>(LipsyncMemoryManager::calloc(static_cast<unsigned long>(rows), sizeof(Row*)));
    if (!m_row) {
        if constexpr (std::is_same_v<Row, DVector>)
            Error(2, "CreateDMatrix: Cannot create matrix pointers with %d rows", rows);
        else
            Error(2, "CreateMatrix: Cannot create matrix pointers with %d rows", rows);
    }
    for (int i = 0; i < rows; ++i)
        m_row[i] = new Row(cols);
}

template <typename Row> MatrixOf<Row>::~MatrixOf()
{
    // The rows go before the table, which holds the only pointers to them.
    for (int i = 0; i < m_rows; ++i)
        delete m_row[i];
    LipsyncMemoryManager::free(m_row);
}

template <typename Row> void MatrixOf<Row>::Zero()
{
    for (int i = 0; i < m_rows; ++i)
        m_row[i]->Zero();
}

template <typename Row> void MatrixOf<Row>::Copy(MatrixOf& dst) const
{
    // Checks the rows alone; the width is left to the row's own Copy. Extra rows in dst keep their
    // values.
    if (dst.m_rows < m_rows)
        Error(999, "CopyMatrix: Destination holds %d rows, %d needed", dst.m_rows, m_rows);
    for (int i = 0; i < m_rows; ++i)
        m_row[i]->Copy(*dst.m_row[i]);
}

template <typename Row> void MatrixOf<Row>::Read(std::istream& in)
{
    for (int i = 0; i < m_rows; ++i)
        m_row[i]->Read(in);
}

template <typename Row> void MatrixOf<Row>::Write(std::FILE* out) const
{
    for (int i = 0; i < m_rows; ++i)
        m_row[i]->Write(out);
}

template <typename Row> void MatrixOf<Row>::BRead(std::FILE* in)
{
    for (int i = 0; i < m_rows; ++i)
        m_row[i]->BRead(in);
}

template <typename Row> void MatrixOf<Row>::BWrite(std::FILE* out) const
{
    for (int i = 0; i < m_rows; ++i)
        m_row[i]->BWrite(out);
}

template <typename Row> void MatrixOf<Row>::WriteSym(std::FILE* out) const
{
    // Held for the whole print because %e takes its decimal point from the current locale.
    LS_CLocaleScope const cLocale;
    for (int i = 1; i <= m_rows; ++i) {
        for (int j = 1; j < i; ++j)
            std::fprintf(out, " ");
        Row const& row = (*this)[i];
        for (int j = i; j <= row.Size(); ++j)
            std::fprintf(out, "%e ", static_cast<double>(row[j]));
        std::fprintf(out, "\n");
    }
}

template <typename Row> void MatrixOf<Row>::Show(char const* title, int maxCols, int maxRows) const
{
    std::printf("%s\n", title);
    for (int i = 0; i < m_rows && i < maxRows; ++i)
        m_row[i]->Show("", maxCols);
    if (m_rows > maxRows)
        std::printf("   ...\n");
}

// The member definitions are in this source file, so a further row type needs its own
// instantiation here.
template class MatrixOf<Vector>;
template class MatrixOf<DVector>;

void Matrix::ReadSymMatrix(std::istream& in)
{
    // The input holds just the upper triangle, row by row: for 3 x 3 that is (1,1), (1,2), (1,3),
    // (2,2), (2,3), (3,3), six values. The bytes are stored in the order they come, so a caller
    // whose data has another byte order converts the matrix afterwards.
    for (int i = 1; i <= NumRows(); ++i) {
        for (int j = i; j <= NumCols(); ++j) {
            float value = 0;
            if (!in.read(reinterpret_cast<char*>(&value), sizeof value))
                Error(8, "ReadSymMatrix: Reading component %d of row %d", j, i);
            (*this)[i][j] = value;
            // With more columns than rows, the columns past the last row have no mirror element to
            // write to.
            if (j <= NumRows())
                (*this)[j][i] = value;
        }
    }
}

void DMatrix::ReadSymDMatrix(std::FILE* in)
{
    LS_CLocaleScope const cLocale;
    for (int i = 1; i <= NumRows(); ++i) {
        for (int j = i; j <= NumCols(); ++j) {
            double value = 0;
            // Takes the same triangle as ReadSymMatrix, but as text numbers separated by any white
            // space.
            if (std::fscanf(in, "%le", &value) != 1)
                Error(8, "ReadSymDMatrix: Reading component %d of row %d", j, i);
            (*this)[i][j] = value;
            if (j <= NumRows())
                (*this)[j][i] = value;
        }
    }
}

} // namespace LS
