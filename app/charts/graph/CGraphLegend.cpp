/*
 * Collects legend lines in the order added, keeps the length of the longest text, and answers an
 * out-of-range index with an empty string.
 */
#include "app/charts/graph/CGraphLegend.h"

void CGraphLegend::AddLegend(int group, const QString& text)
{
    m_entries.emplace_back().SetLegend(group, text);
    if (text.size() > m_maxTextLen)
        m_maxTextLen = int(text.size());
}

QString CGraphLegend::GetLegendText(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    return m_entries[size_t(index)].GetText();
}
