#include "platform/layout/FrameSettling.h"

void FrameSettling::Start(int tries)
{
    m_left = tries;
    m_unmappedLeft = kUnmappedRuns;
}

void FrameSettling::Mapped(bool mapped)
{
    m_mapped = mapped;
}

bool FrameSettling::Due(bool framed) const
{
    return framed && m_left > 0 && (m_mapped || m_unmappedLeft > 0);
}

void FrameSettling::Ran(bool standsWherePut)
{
    if (!m_mapped) {
        // Not final, whichever way it stands: the window manager has not
        // placed it for good yet.
        --m_unmappedLeft;
        return;
    }
    m_left = standsWherePut ? 0 : m_left - 1;
}

bool FrameSettling::Settled() const
{
    return m_left <= 0;
}
