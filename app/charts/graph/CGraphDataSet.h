// One value of a chart category: the group it belongs to (its colour and legend line) and the value.
#pragma once

class CGraphDataSet {
public:
    CGraphDataSet() = default;
    CGraphDataSet(int group, int value) : m_group(group), m_value(value) {}

    void SetGroup(int group) { m_group = group; }
    void SetValue(int value) { m_value = value; }
    int GetGroup() const { return m_group; }
    int GetValue() const { return m_value; }

private:
    int m_group = 0;
    int m_value = 0;
};
