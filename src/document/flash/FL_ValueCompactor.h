#pragma once

#include <vector>

// Rewrites a set of values, in their ascending order, as 0, 1/256, 2/256, …: the order survives, the gaps between
// the values do not. The values are the caller's and must outlive Compact.
class FL_ValueCompactor
{
public:
    FL_ValueCompactor() = default;
    virtual ~FL_ValueCompactor() = default;

    void AddValue(double* value) { m_values.push_back(value); }
    // Every address from first up to, not including, last.
    void AddValues(double* first, double* last);
    void ReserveMore(int count);
    // Equal values get consecutive steps in no defined order; there is no cap on the steps.
    void Compact();

private:
    std::vector<double*> m_values;
};
