#pragma once
// A source host for benchmarks: the recording host's program state, but nothing is recorded, so that a source
// opened thousands of times neither grows a list nor pays for one.
#include "tests/support/RecordingSourceHost.h"

class QuietSourceHost : public RecordingSourceHost
{
public:
    void OpenFinished(const OpenOutcome&) override {}
    IProgress& Progress() override { return m_progress; }

private:
    struct NoProgress : IProgress
    {
        void Show() override {}
        void SetRange(int) override {}
        void SetPos(int) override {}
        void Hide() override {}
    };
    NoProgress m_progress;
};
