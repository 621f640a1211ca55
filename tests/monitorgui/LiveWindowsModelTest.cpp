// The model the live windows go by, against the simulated drive: the open
// project's for every station, else the model each connected station
// reported. The keypad and the recorder, opened as the main window opens
// them, offer that model's quantities and read its monitor block.

#include "document/D390DocData.h"
#include "monitor/GraphDlg.h"
#include "monitor/GraphSetDlg.h"
#include "monitor/GraphWindowFactory.h"
#include "monitor/KeyPadDlg.h"
#include "monitor/LiveDriveInfo.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/PumpUntil.h"
#include "tests/monitorgui/LiveWindowFixture.h"

#include <wx/choice.h>

#include <memory>

namespace {

constexpr std::uint32_t kPlainModel = 0x4B2;    // a plain-family drive
constexpr std::uint32_t kSModel = 0x11004B2;    // an S-family drive
constexpr std::uint16_t kMonitorBlock = 0x2523; // the block the recorder and keypad read

class LiveWindowsModelTest : public LiveWindowFixture {
protected:
    void TearDown() override
    {
        SetModalAnswer(nullptr);
        LiveWindowFixture::TearDown();
    }

    // What one Set of the recorder offers in its curve lists; chooses the
    // station at index next for the sampling.
    static int SetOffersAndChooses(CGraphDlg& recorder, int next)
    {
        int offered = -1;
        SetModalAnswer([&](wxDialog* dialog) {
            auto* set = dynamic_cast<CGraphSetDlg*>(dialog);
            if (!set)
                return int(wxID_CANCEL);
            offered = static_cast<int>(set->CurveList(0)->GetCount());
            set->StationList()->SetSelection(next);
            return set->CheckAndClose() ? int(wxID_OK) : int(wxID_CANCEL);
        });
        recorder.Set();
        SetModalAnswer(nullptr);
        return offered;
    }

    // The requests of a few samples of the recorder.
    std::vector<Bytes> Samples(CGraphDlg& recorder)
    {
        Mark();
        recorder.Start();
        PumpUntil([&] { return Requests().size() >= 3; }, 3000);
        recorder.Stop();
        PumpUntil([&] { return !recorder.IsExchangeRunning(); }, 3000);
        return Requests();
    }
};

} // namespace

TEST_F(LiveWindowsModelTest, KeypadAndRecorderGoByTheProjectsModelElseEachStations)
{
    const struct {
        const char* why;
        bool withProject;
        std::uint32_t projectModel;
        // Per station (1, then 2): the recorder's curve entries and the
        // registers of a sample.
        int recorderEntries[2];
        std::uint8_t registers[2];
        int keypadEntries; // for the first station
    } cases[] = {
        // A plain project on an S-family drive: the project's smaller block,
        // as the keypad already read it.
        {"plain project", true, kPlainModel, {10, 10}, {11, 11}, 9},
        // And the other way round: the project's model holds for the
        // plain-family station as well.
        {"S-family project", true, kSModel, {13, 13}, {16, 16}, 12},
        // No project: each station's own model, the recorder's Set
        // following the station chosen.
        {"no project", false, 0, {13, 10}, {16, 11}, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        StartDrives({{1, kSModel, 1100}, {2, kPlainModel, 1100}});
        m_project.m_nModelCode = static_cast<int>(c.projectModel);
        m_project.m_fDriveVersion = 1.1f;
        CD390DocData* project = c.withProject ? &m_project : nullptr;

        // The keypad as the main window's KeyPad opens it.
        {
            auto pad = std::make_unique<CKeyPadDlg>(nullptr, m_state, LiveDriveInfoOf(m_state, project));
            EXPECT_EQ(pad->GetQuantityChoice(0)->GetCount(), static_cast<unsigned>(c.keypadEntries));
            Mark();
            pad->Poll();
            const std::vector<Bytes> requests = Requests();
            ASSERT_EQ(requests.size(), 4u);
            EXPECT_EQ(requests.back(), Read(1, kMonitorBlock, c.registers[0]));
        }

        // The recorder as Graph Watch and the control window's Graph open it.
        wxWindow* window = CreateGraphWindow(nullptr, m_state, project);
        auto* recorder = dynamic_cast<CGraphDlg*>(window);
        ASSERT_NE(recorder, nullptr);
        recorder->Show();
        // It samples the first station from the start; Set offers the
        // lists of the station sampled, and chooses the one sampled next.
        auto sampled = [&](std::uint8_t station, std::uint8_t registers) {
            const std::vector<Bytes> samples = Samples(*recorder);
            ASSERT_FALSE(samples.empty()) << "station " << int(station);
            for (const Bytes& request : samples)
                EXPECT_EQ(request, Read(station, kMonitorBlock, registers)) << "station " << int(station);
        };
        sampled(1, c.registers[0]);
        EXPECT_EQ(SetOffersAndChooses(*recorder, 1), c.recorderEntries[0]) << "station 1";
        sampled(2, c.registers[1]);
        EXPECT_EQ(SetOffersAndChooses(*recorder, 1), c.recorderEntries[1]) << "station 2";
        recorder->Destroy();
        PumpUntil(nullptr, 50);
    }
}
