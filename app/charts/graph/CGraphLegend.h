// The legend lines of a chart in the order added, and the length of the longest text (UTF-16 units).
#pragma once

#include "app/charts/graph/CGraphLegendSet.h"

#include <vector>

class CGraphLegend {
public:
    void AddLegend(int group, const QString& text);
    // The text of the line at `index` (0 = first added); empty past the last line.
    QString GetLegendText(int index) const;
    int GetMaxTextLen() const { return m_maxTextLen; }
    int GetCount() const { return int(m_entries.size()); }

private:
    int m_maxTextLen = 0;
    std::vector<CGraphLegendSet> m_entries;
};
