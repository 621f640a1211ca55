// When the rule that places a window runs as the window manager frames,
// places and maps it, and when its place counts as settled: not before the
// window manager's map notice, however early the window stood where it was
// put, so that a window manager late with its own placement is undone.

#include "platform/layout/FrameSettling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One notice of the window manager, and where the window stands after the
// rule ran at it.
enum class Notice { Framed, FramedElsewhere, NotFramed, Map, Unmap };

struct Road {
    const char* name;
    bool mappedAtStart;
    std::vector<Notice> notices;
    int runs; // times the rule ran
    bool settled;
};

// Feeds the notices as the window side does; how many times the rule ran.
int Walk(FrameSettling& settling, const std::vector<Notice>& notices)
{
    int runs = 0;
    for (Notice notice : notices) {
        if (notice == Notice::Map || notice == Notice::Unmap) {
            settling.Mapped(notice == Notice::Map);
            notice = Notice::Framed;
        }
        if (!settling.Due(notice != Notice::NotFramed))
            continue;
        ++runs;
        settling.Ran(notice == Notice::Framed);
    }
    return runs;
}

} // namespace

TEST(FrameSettling, SettlesOnlyWhereTheWindowStandsOnceTheWindowManagerMappedIt)
{
    using N = Notice;
    const Road roads[] = {
        {"mapped and in place at the first notice", true, {N::Framed, N::Framed}, 1, true},
        {"not framed yet: nothing runs", false, {N::NotFramed, N::NotFramed}, 0, false},
        // The window manager framed the window, the rule found it in place,
        // then the window manager placed it itself and mapped it: it runs
        // again at the map notice and after, until the window is back.
        {"in place before the map, moved by the late window manager", false,
         {N::Framed, N::Framed, N::FramedElsewhere, N::Map, N::Framed}, 4, true},
        {"in place before the map and after it", false, {N::Framed, N::Map}, 2, true},
        {"elsewhere after the map, back at the next notice", true, {N::FramedElsewhere, N::Framed, N::Framed}, 2,
         true},
        // A window manager that keeps moving it gets five tries.
        {"never where it was put", true, std::vector<N>(9, N::FramedElsewhere), 5, true},
        // One that never maps it does not keep the rule running for ever,
        // and the map notice that comes after all still counts.
        {"no map notice for long", false, std::vector<N>(30, N::Framed), 20, false},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        FrameSettling settling;
        settling.Mapped(road.mappedAtStart);
        settling.Start(5);
        EXPECT_EQ(Walk(settling, road.notices), road.runs);
        EXPECT_EQ(settling.Settled(), road.settled);
    }
}

TEST(FrameSettling, ALateMapNoticeStillPutsTheWindowBack)
{
    FrameSettling settling;
    settling.Start(5);
    EXPECT_EQ(Walk(settling, std::vector<Notice>(25, Notice::Framed)), 20);
    EXPECT_EQ(Walk(settling, {Notice::Map}), 1);
    EXPECT_TRUE(settling.Settled());
}

// A window settled, hidden and shown again without a new rule stays where
// it stands (where the user put it); a new rule starts over.
TEST(FrameSettling, ASettledWindowShownAgainIsLeftWhereItStands)
{
    FrameSettling settling;
    settling.Mapped(true);
    settling.Start(5);
    EXPECT_EQ(Walk(settling, {Notice::Framed}), 1);
    EXPECT_EQ(Walk(settling, {Notice::Unmap, Notice::NotFramed, Notice::Map, Notice::FramedElsewhere}), 0);
    settling.Start(5);
    EXPECT_EQ(Walk(settling, {Notice::FramedElsewhere, Notice::Framed}), 2);
    EXPECT_TRUE(settling.Settled());
}
