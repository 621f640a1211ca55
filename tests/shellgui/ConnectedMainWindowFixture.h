#pragma once
// The main window started against a simulated drive on a pseudo-terminal:
// the program connects to it as it starts, as the hand-over file tells it.

#include "tests/session/ConnectTestSupport.h"
#include "tests/shellgui/MainWindowFixture.h"

#include <memory>

class ConnectedMainWindowFixture : public MainWindowFixture {
protected:
    // From a test's SetUp: the drive that the next start connects to.
    void StartDriveForTheProgram(const SimDriveConfig& config)
    {
        m_drive = StartDrive(config);
        HandOverConnectionTo(m_drive->GetPtyPath());
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        ResetCommSettings();
        if (m_drive)
            m_drive->Stop();
    }

    std::unique_ptr<CSimulatedDrive> m_drive;
};
