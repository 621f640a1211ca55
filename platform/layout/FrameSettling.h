#pragma once
// How the place of a window settles while the window manager frames, places
// and maps it: the rule that places it runs at each of the window manager's
// notices, until the window stands where the rule put it. A window that
// stands there before the window manager has mapped it is not settled yet:
// on a busy machine the window manager may still put it where it likes
// (centred on its parent, say, over the parent's STOP), and its notices of
// that come late. So where it stands counts only once the map notice has
// come; a window that landed elsewhere is then put back.

class FrameSettling {
public:
    // A new rule, run at most `tries` times once the window is mapped.
    void Start(int tries);
    // The window manager's notice that it mapped the window, or unmapped it.
    void Mapped(bool mapped);
    // Whether the rule runs at a notice; `framed`: the window stands in the
    // frame the window manager drew.
    bool Due(bool framed) const;
    // The rule ran; whether the window then stands where it was put.
    void Ran(bool standsWherePut);
    // Nothing more is to run.
    bool Settled() const;

private:
    // Runs before the map notice: a window manager that never maps the
    // window (one gone) does not keep the rule running for ever.
    static constexpr int kUnmappedRuns = 20;

    int m_left = 0;
    int m_unmappedLeft = 0;
    bool m_mapped = false;
};
