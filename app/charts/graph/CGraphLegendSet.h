// One line of a chart's legend. The legend takes its lines by position; the group is only kept.
#pragma once

#include <QString>

class CGraphLegendSet {
public:
    void SetLegend(int group, const QString& text)
    {
        m_group = group;
        m_text = text;
    }
    int GetGroup() const { return m_group; }
    QString GetText() const { return m_text; }

private:
    int m_group = 0;
    QString m_text;
};
