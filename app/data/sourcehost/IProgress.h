#pragma once
// Where a data source shows how far loading a file has come: the program drives its loading window with it;
// tests record the calls.
class IProgress
{
public:
    virtual ~IProgress() = default;
    virtual void Show() = 0;
    // The number of steps that loading takes.
    virtual void SetRange(int steps) = 0;
    // The step reached.
    virtual void SetPos(int step) = 0;
    virtual void Hide() = 0;
};
