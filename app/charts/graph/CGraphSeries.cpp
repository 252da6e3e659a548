/*
 * Stores the data sets in a vector and answers each look-up with a linear scan from the front, so
 * the work grows with the number of sets and the earliest set of a group hides any later one.
 */
#include "app/charts/graph/CGraphSeries.h"

#include <algorithm>

void CGraphSeries::SetData(int group, int value)
{
    m_dataSets.emplace_back(group, value);
}

CGraphDataSet* CGraphSeries::find(int group)
{
    const auto found = std::find_if(m_dataSets.begin(), m_dataSets.end(),
                                    [group](const CGraphDataSet& set) { return set.GetGroup() == group; });
    // The pointer points into the vector, so it stays valid only until the next SetData appends.
    return found == m_dataSets.end() ? nullptr : &*found;
}

int CGraphSeries::ChangeData(int group, int value)
{
    CGraphDataSet* set = find(group);
    if (!set)
        return 0;
    const int previous = set->GetValue();
    set->SetValue(value);
    return previous;
}

int CGraphSeries::GetValue(int group) const
{
    for (const CGraphDataSet& set : m_dataSets)
        if (set.GetGroup() == group)
            return set.GetValue();
    return 0;
}
