#include "ui/FramePace.h"

namespace {
const LONGLONG kFrameMs = 16;

LONGLONG CounterNow() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}
}  // namespace

CFramePace::CFramePace() : m_nFrameTicksTimes1000(0), m_nStarted(0) {
    // The counter never fails from Windows XP on; without it every frame is
    // due, as every report was drawn before.
    LARGE_INTEGER frequency;
    if (::QueryPerformanceFrequency(&frequency))
        m_nFrameTicksTimes1000 = frequency.QuadPart * kFrameMs;
    StartFrame();
}

void CFramePace::StartFrame() { m_nStarted = CounterNow(); }

// Compared in ticks times 1000, so that no 64-bit division is needed.
bool CFramePace::IsFrameDue() const { return (CounterNow() - m_nStarted) * 1000 >= m_nFrameTicksTimes1000; }
