#pragma once
// Where a memory image shows how far a read of several sectors has come: the plug-in's step dialog, with the
// phase of the download (the running-day slots, the days, the day index, the detail records).
namespace tidewire {

class IReadProgress
{
public:
    virtual ~IReadProgress() = default;
    virtual void Show(bool visible) = 0;
    virtual void Range(int sectors) = 0;
    virtual void Phase(int phase) = 0;
    virtual void Position(int sectors) = 0;
};

}  // namespace tidewire
