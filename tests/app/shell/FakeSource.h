#pragma once
// A data source that holds nothing and counts how it is closed and destroyed.
#include "tests/support/MinimalSource.h"

struct SourceEvents
{
    int closed = 0;
    int destroyed = 0;
};

class FakeSource : public MinimalSource
{
public:
    explicit FakeSource(SourceEvents& events) : m_events(events) {}
    ~FakeSource() override { ++m_events.destroyed; }

    void Close() override { ++m_events.closed; }

private:
    SourceEvents& m_events;
};
