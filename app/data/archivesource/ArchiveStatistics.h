#pragma once
// The statistics texts of the archive source over the selected days. A used day is a selected day whose
// minutes of use are known (not 0xFFFF).
#include <QString>

struct ArchiveSourceData;

class ArchiveStatistics
{
public:
    explicit ArchiveStatistics(const ArchiveSourceData& data) : m_data(data) {}

    QString GetUsedDaysText() const;
    QString GetDaysOver4hText() const;
    QString GetDaysUnder4hText() const;
    QString GetComplianceText() const;
    QString GetAvgDailyUsageText() const;
    QString GetAvgAHIText() const;
    QString GetMaxAHIText() const;
    QString GetAvgLeakText() const;
    QString GetMaxLeakText() const;
    // Days whose pressure byte has no value (0xFF) count in neither sum.
    QString GetAvgTreatPressureText() const;
    QString GetP95PressureText() const;

private:
    QString MeanPressureText(size_t summaryOffset) const;

    const ArchiveSourceData& m_data;
};
