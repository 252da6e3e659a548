// One category of a chart: its label under the horizontal axis and its values in the order added. Look-ups by
// group take the first value of that group; a second value of the same group is kept and counted, never found.
#pragma once

#include "app/charts/graph/CGraphDataSet.h"

#include <QString>

#include <vector>

class CGraphSeries {
public:
    void SetLabel(const QString& label) { m_label = label; }
    QString GetLabel() const { return m_label; }

    // Appends a value, also when the group already has one.
    void SetData(int group, int value);
    // Changes the first value of the group and returns what it held; 0 and no change when the group has none.
    int ChangeData(int group, int value);
    // The first value of the group, 0 when there is none.
    int GetValue(int group) const;
    int GetDataCount() const { return int(m_dataSets.size()); }
    // Group and value of the first data set; 0 for a series without data.
    int GetFirstGroup() const { return m_dataSets.empty() ? 0 : m_dataSets.front().GetGroup(); }
    int GetFirstValue() const { return m_dataSets.empty() ? 0 : m_dataSets.front().GetValue(); }

private:
    CGraphDataSet* find(int group);

    QString m_label;
    std::vector<CGraphDataSet> m_dataSets;
};
