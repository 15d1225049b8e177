#pragma once
// The pace of a screen: it shows a new frame about every 16 ms, so drawing a
// stream of changes more often than that shows the user nothing more. Timed
// by the performance counter: the tick count may step by 10 to 16 ms, as
// coarse as the frame itself.
#include <windows.h>

class CFramePace {
public:
    CFramePace();
    // A frame starts now: the next one is due a frame's time from here.
    void StartFrame();
    // True once a frame's time has gone by since the last frame started.
    bool IsFrameDue() const;

private:
    LONGLONG m_nFrameTicksTimes1000;  // a frame in counter ticks, times 1000
    LONGLONG m_nStarted;
};
